#include "import/office/PartBytes.h"

#include <sys/mman.h>

#include <cstdlib>

namespace orv::office {

PartBytes::PartBytes(std::size_t size)
{
    char *p = nullptr;
    if (size >= 2 * kHugePage) {
        m_reserved = (size + 1 + kHugePage - 1) / kHugePage * kHugePage;
        p = static_cast<char *>(std::aligned_alloc(kHugePage, m_reserved));
#ifdef MADV_HUGEPAGE
        if (p)
            madvise(p, m_reserved, MADV_HUGEPAGE); // only a hint: without it, plain pages serve
#endif
    } else {
        p = static_cast<char *>(std::malloc(size + 1));
    }
    if (!p)
        return;
    p[size] = '\0';
    m_data.reset(p);
    m_size = size;
}

void PartBytes::prefault()
{
#ifdef MADV_POPULATE_WRITE
    if (isLarge())
        madvise(m_data.get(), m_reserved, MADV_POPULATE_WRITE); // leaves what is written there as it is
#endif
}

void PartBytes::Free::operator()(char *p) const { std::free(p); }

} // namespace orv::office

#pragma once
// Memory for a part's bytes: the package reads and inflates into it, the XML readers parse it in place.

#include <cstddef>
#include <memory>

namespace orv::office {

// The bytes of one part, followed by a NUL so that C string searches stop at its end.
// Large parts are not cleared before they are filled and ask for huge pages: a document
// body can be tens of megabytes, and touching it page by page costs as much as reading it.
class PartBytes {
public:
    PartBytes() = default;
    explicit PartBytes(std::size_t size); // contents undefined until written; empty when memory is short

    char *data() { return m_data.get(); }
    const char *data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    bool allocated() const { return m_data != nullptr; }
    bool isLarge() const { return m_reserved != 0; } // in huge pages of its own
    void prefault(); // has every page made present now; safe beside a writer

    static constexpr std::size_t kHugePage = std::size_t(2) << 20;

private:
    struct Free {
        void operator()(char *p) const;
    };
    std::unique_ptr<char, Free> m_data;
    std::size_t m_size = 0;
    std::size_t m_reserved = 0; // bytes mapped for a large part; 0 for a small one
};

} // namespace orv::office

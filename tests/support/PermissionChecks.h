#pragma once
// Root passes every permission check; a test of a refused write must be refused too,
// so it restores the checks for its time: the capabilities that override file
// permissions and ownership are dropped from the effective set and put back at the end.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orv::test {

class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            dropped[cap / 32].effective &= ~(1u << (cap % 32));
        m_active = ::syscall(SYS_capset, &m_header, dropped) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_active)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride &) = delete;
    WithoutPermissionOverride &operator=(const WithoutPermissionOverride &) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

// Another user's id for files a test gives away (only root can; others get -1).
inline uid_t otherUser()
{
    return ::geteuid() == 0 ? uid_t(65534) : uid_t(-1);
}

} // namespace orv::test

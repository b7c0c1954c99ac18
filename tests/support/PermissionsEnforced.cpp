/*
 * When running as root, clears the DAC override and read-search capabilities from the thread's
 * effective set through raw capget and capset calls, and raises them again from the permitted set
 * on destruction.
 */
#include "support/PermissionsEnforced.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Capabilities are the calling thread's own; both overrides lie in the first 32.
bool setOverrides(bool raised) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // Raising restores only bits still in the permitted set; lowering clears both bits and leaves
    // every other capability as it was.
    data[0].effective = raised ? data[0].effective | (data[0].permitted & kOverrides)
                               : data[0].effective & ~kOverrides;
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

PermissionsEnforced::PermissionsEnforced() {
    if (::geteuid() != 0)
        return;
    m_dropped = setOverrides(false);
    m_holds = m_dropped;
}

PermissionsEnforced::~PermissionsEnforced() {
    if (m_dropped)
        setOverrides(true);
}

#pragma once

#include <sys/resource.h>
#include <QtTest>

// Runs in a child process before it starts: at most bytes of data memory, so a command that
// held a whole large body or text would fail. AddressSanitizer reserves its shadow memory as
// data and cannot start under such a limit, so the sanitizer build skips these tests; the
// ordinary build runs them.
#if defined(__SANITIZE_ADDRESS__)
#define FOLIONEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FOLIONEST_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(FOLIONEST_ADDRESS_SANITIZER)
#define FOLIONEST_SKIP_UNDER_MEMORY_LIMIT() \
    QSKIP("AddressSanitizer cannot start under a data memory limit")
#else
#define FOLIONEST_SKIP_UNDER_MEMORY_LIMIT() \
    do {                                    \
    } while (false)
#endif

inline void LimitDataMemory(rlim_t bytes) {
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_DATA, &limit);
}

#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep (a value read twice is the same, a stored key is found again...).
// Breaking it is a finding like a crash: libFuzzer keeps the input, the replay fails.
#define GX_FUZZ_CHECK(condition)                                                                    \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                           \
        }                                                                                           \
    } while (0)

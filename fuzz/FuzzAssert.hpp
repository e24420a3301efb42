#pragma once
// A broken promise: which one, then the crash libFuzzer keeps the input for.
#include <cstdio>

#define FUZZ_ASSERT(ok)                                                           \
    do {                                                                          \
        if (!(ok)) {                                                              \
            std::fprintf(stderr, "fuzz: broken at line %d: %s\n", __LINE__, #ok); \
            __builtin_trap();                                                     \
        }                                                                         \
    } while (0)

#pragma once

// An invariant of a fuzz target: when it does not hold the input is a finding, so
// the run aborts (libFuzzer then keeps the input as a crash file) with the reason.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                                                    \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "invariant broken: %s (%s:%d: %s)\n", what, __FILE__, __LINE__, #condition);          \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

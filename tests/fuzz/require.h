#pragma once

#include <cstdlib>

// A broken property is a crash for libFuzzer to report, with the input that caused it.
inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

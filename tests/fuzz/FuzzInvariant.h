#pragma once

#include <cstdio>
#include <cstdlib>

namespace vorn::fuzz {

// A broken invariant stops the run, so that libFuzzer keeps the input that broke it.
inline void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace vorn::fuzz

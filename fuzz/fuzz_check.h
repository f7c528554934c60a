#pragma once

#include <cstdio>
#include <cstdlib>

// A failed property stops the target the way a crash does, so libFuzzer keeps the input.
inline void Require(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\n", property);
        std::abort();
    }
}

#pragma once

#include "core/line_walk.h"

#include <string>
#include <vector>

using Lines = std::vector<std::u16string>;

// A walk host for tests that never stops and has no events to handle.
class NeverStopHost final : public WalkHost {
public:
    bool StopRequested() const override { return false; }
    void Yield() override {}
};

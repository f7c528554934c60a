#pragma once

#include "core/walk_state.h"

// A walk host that never stops and has no events to handle.
class NeverStopHost final : public WalkHost {
public:
    bool StopRequested() const override { return false; }
    void Yield() override {}
};

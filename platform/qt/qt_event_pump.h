#pragma once

#include "platform/event_pump.h"

#include <chrono>

// Handles pending window events at most once per slice, so that a run over many
// short lines spends its time on the lines; a clock read is all the other calls cost.
class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(std::chrono::milliseconds slice = std::chrono::milliseconds(5)) : slice_(slice) {}

    void handlePendingEvents() override;

private:
    std::chrono::milliseconds slice_;
    std::chrono::steady_clock::time_point lastHandled_{};
    bool handledBefore_ = false;
};

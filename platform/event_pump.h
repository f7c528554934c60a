#pragma once

// Lets a long loop on the window thread keep the window responsive: the run
// calls it before every line, so Stop and Exit clicks reach the loop.
class EventPump {
public:
    virtual ~EventPump() = default;

    virtual void handlePendingEvents() = 0;
};

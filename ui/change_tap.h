#pragma once

#include "run/forwarding_sink.h"

#include <functional>

// Passes every event on, and each changed row to whoever listens for the moment (the review).
class ChangeTap final : public ForwardingSink {
public:
    using ForwardingSink::ForwardingSink;
    std::function<void(const RowChange&)> onChange;
    void rowChanged(std::size_t row, const RowChange& change) override
    {
        if (onChange)
            onChange(change);
        ForwardingSink::rowChanged(row, change);
    }
};

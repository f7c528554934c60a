#pragma once

#include "run/forwarding_sink.h"

#include <functional>

// Passes every event on, and each changed row to whoever listens for the moment (the review).
// While a review's dry run goes on, row statuses stop here: the list keeps those of real runs.
class ChangeTap final : public ForwardingSink {
public:
    using ForwardingSink::ForwardingSink;
    std::function<void(const RowChange&)> onChange;
    bool holdStatuses = false;
    void rowFinished(std::size_t row, RowStatus status, const std::string& reason) override
    {
        if (!holdStatuses)
            ForwardingSink::rowFinished(row, status, reason);
    }
    void rowChanged(std::size_t row, const RowChange& change) override
    {
        if (onChange)
            onChange(change);
        ForwardingSink::rowChanged(row, change);
    }
};

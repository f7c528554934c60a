#pragma once

#include "run/forwarding_sink.h"

#include <functional>
#include <vector>

// Passes every event on, and each changed row to whoever listens for the moment (the review).
// While a review's dry run goes on, row statuses stop here: the list keeps those of real runs.
// It notes which rows the run in progress, or the last one, has finished.
class ChangeTap final : public ForwardingSink {
public:
    using ForwardingSink::ForwardingSink;
    std::function<void(const RowChange&)> onChange;
    bool holdStatuses = false;
    void runStarted(std::size_t rowCount) override
    {
        finished_.assign(rowCount, false);
        ForwardingSink::runStarted(rowCount);
    }
    void rowFinished(std::size_t row, RowStatus status, const std::string& reason) override
    {
        if (row < finished_.size())
            finished_[row] = true;
        if (!holdStatuses)
            ForwardingSink::rowFinished(row, status, reason);
    }
    bool finished(std::size_t row) const { return row < finished_.size() && finished_[row]; }
    void rowChanged(std::size_t row, const RowChange& change) override
    {
        if (onChange)
            onChange(change);
        ForwardingSink::rowChanged(row, change);
    }

private:
    std::vector<bool> finished_;
};

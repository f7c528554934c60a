#pragma once

#include "run/forwarding_sink.h"

#include <iosfwd>

// Prints the unified diff of each changed row, in list order, as the run reports it.
class DiffSink final : public ForwardingSink {
public:
    DiffSink(RunSink& inner, std::ostream& out) : ForwardingSink(inner), out_(out) {}
    void rowChanged(std::size_t row, const RowChange& change) override;

private:
    std::ostream& out_;
};

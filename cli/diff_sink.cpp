#include "cli/diff_sink.h"

#include "diff/unified_diff.h"

#include <ostream>

void DiffSink::rowChanged(std::size_t row, const RowChange& change)
{
    if (change.diff)
        change.diff->copyTo([this](std::string_view piece) { out_.write(piece.data(), static_cast<std::streamsize>(piece.size())); });
    else
        out_ << UnifiedDiff(change.path, change.before.view(), change.after);
    ForwardingSink::rowChanged(row, change);
}

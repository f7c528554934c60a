#include "cli/diff_sink.h"

#include "diff/unified_diff.h"

#include <ostream>

void DiffSink::rowChanged(std::size_t row, const RowChange& change)
{
    out_ << UnifiedDiff(change.path, change.before.view(), change.after);
    ForwardingSink::rowChanged(row, change);
}

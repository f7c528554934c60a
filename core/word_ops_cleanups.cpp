/*
 * Two cleanups of a single line that first look for something to remove, and leave the buffer and
 * DocumentChanged alone when there is nothing.
 */
#include "core/word_ops.h"

#include <algorithm>
#include <string>
#include <string_view>

// Collapsing each run in one pass ends where repeated halving of the runs ends.
void ApplyReduceSpaces(LineBuffer& buffer, const EditTask&, WalkState& state)
{
    const std::u16string_view line = buffer.line(state.index);
    const std::size_t firstDouble = line.find(u"  ");
    if (firstDouble == std::u16string_view::npos)
        return;
    std::u16string reduced;
    reduced.reserve(line.size() - 1);
    reduced.append(line, 0, firstDouble + 1);
    // The pair's first space is already the last unit of reduced, so back() is valid and the rest
    // of the run drops out.
    for (std::size_t i = firstDouble + 2; i < line.size(); ++i)
        if (line[i] != u' ' || reduced.back() != u' ')
            reduced.push_back(line[i]);
    state.DocumentChanged = true;
    buffer.setLine(state.index, std::move(reduced));
}

void ApplyRemoveLeadingControls(LineBuffer& buffer, const EditTask&, WalkState& state)
{
    const std::u16string_view line = buffer.line(state.index);
    const auto firstKept = std::find_if(line.begin(), line.end(), [](char16_t unit) { return unit > u' '; });
    // An empty line returns here too; a line of controls only goes on and becomes empty.
    if (firstKept == line.begin())
        return;
    state.DocumentChanged = true;
    buffer.setLine(state.index, std::u16string(firstKept, line.end()));
}

/*
 * Inserts at a counted position, either text within one line or whole lines into the document.
 * Both routines turn the 1-based position into a number of units or lines to pass over, limit it
 * to what is there, and subtract it from the length when counting from the end.
 */
#include "core/insert_ops.h"

#include "core/text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The characters passed over before the insert point; positions below 1 count as 1.
std::size_t UnitsBefore(int position)
{
    return position > 1 ? static_cast<std::size_t>(position - 1) : 0;
}

}  // namespace

void InsertIntoLine(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const InsertSettings& settings = task.insert;
    const std::u16string_view line = buffer.line(state.index);
    const bool blank = IsBlankLine(line);
    if (blank && settings.SkipEmptyLines)
        return;

    const std::size_t skipped = std::min(UnitsBefore(settings.InsertPosition), line.size());
    // A blank line is always counted from its head, whichever way the page counts.
    const bool fromEnd = settings.InsertFrom == InsertFrom::LineEnd && !blank;
    // For the line "abcd" and position 2, one unit is passed over: the insert point is 1 from the
    // head and 3 from the end.
    const std::size_t insertAt = fromEnd ? line.size() - skipped : skipped;

    std::u16string edited(line);
    edited.insert(insertAt, settings.InsertLineText);
    buffer.setLine(state.index, std::move(edited));
    state.DocumentChanged = true;
}

void InsertLinesIntoFile(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const InsertSettings& settings = task.insert;
    // Set ahead of the early return, so the walk ends even when nothing is inserted.
    state.endWalk = true;
    const std::size_t lineCount = buffer.count();
    if (lineCount == 0 || settings.InsertText.empty())
        return;

    const std::size_t counted = std::min(UnitsBefore(settings.InsertPosition), lineCount);
    const std::size_t insertAt = settings.InsertFrom == InsertFrom::FileTop ? counted : lineCount - counted;
    // Adding k keeps the new lines in their order. Position 2 from the bottom of five lines gives
    // insertAt 4, so they land before the last line.
    for (std::size_t k = 0; k < settings.InsertText.size(); ++k)
        buffer.insertLine(insertAt + k, settings.InsertText[k]);
    state.DocumentChanged = true;
}

/*
 * Applies a line task to the buffer, either as a rule on the content of one line per call or as a
 * single replacement of a range of positions. The content rule and the blank-line clean-up work at
 * the walk's current index and report through the shared walk state. The range edit does all its
 * work in the first call and then ends the walk.
 */
#include "core/line_ops.h"

#include "core/task_finds.h"
#include "core/text.h"

#include <algorithm>
#include <optional>

namespace {

bool Includes(std::u16string_view line, const FindText& term)
{
    if (term.matcher != nullptr)
        return term.matcher->find(line, 0).has_value();
    return FindPos(line, term.text) > 0;
}

bool MatchesTerms(std::u16string_view line, const LineSettings& settings, const WalkState& state)
{
    const FindText term1(state, FindBox::LineTerm1, settings.LineTerm1);
    const FindText term2(state, FindBox::LineTerm2, settings.LineTerm2);
    const bool joinedByAnd = settings.LineJoin == LineJoin::And;
    if (joinedByAnd)
        return Includes(line, term1) && Includes(line, term2);
    return Includes(line, term1) || Includes(line, term2);
}

// The following line moves up into index, so the step of 0 makes the walk visit that index again;
// a step of 1 would skip the line.
void RemoveAt(LineBuffer& buffer, std::size_t index, WalkState& state)
{
    buffer.removeLine(index);
    state.DocumentChanged = true;
    state.LineStep = 0;
}

}  // namespace

void ApplyLineTask(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    if (state.host->StopRequested()) {
        state.endWalk = true;
        return;
    }
    state.host->Yield();

    switch (task.line.LineMode) {
    case LineMode::LinesByPosition:
        ReplaceLineRange(buffer, task, state);
        return;
    case LineMode::LinesByContent:
        ApplyLineRule(buffer, task, state.index, state);
        break;
    case LineMode::LineModeNone:
        break;
    }
    // If the rule has just removed a line, index now holds the line after it, or nothing at the
    // buffer's end, and that line may be cleaned up in the same step.
    CleanBlankLine(buffer, task, state.index, state);
}

void ApplyLineRule(LineBuffer& buffer, const EditTask& task, std::size_t index, WalkState& state)
{
    const LineSettings& settings = task.line;
    const bool matches = MatchesTerms(buffer.line(index), settings, state);
    const bool keepRule = settings.LineRule == LineRule::KeepIncluding;
    if (keepRule) {
        if (!matches)
            RemoveAt(buffer, index, state);
        return;
    }
    if (!matches)
        return;
    if (settings.LineReplacement.empty()) {
        RemoveAt(buffer, index, state);
        return;
    }
    // Counted as a change even when the replacement equals the old text.
    buffer.setLine(index, settings.LineReplacement);
    state.DocumentChanged = true;
}

void ReplaceLineRange(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const LineSettings& settings = task.line;
    // Signed: a range counted from the bottom may start far above the first line.
    const long long lineTotal = static_cast<long long>(buffer.count());
    const long long begin = settings.LineBegin;
    const long long blockLength = settings.LineCount;
    const bool fromBottom = settings.LineFrom == LineFrom::Bottom;
    // Both ends are 0-based and inclusive. With 10 lines, begin 2 and a count of 3 give 1 to 3
    // from the top and 6 to 8 from the bottom.
    long long first = fromBottom ? lineTotal - begin - blockLength + 1 : begin - 1;
    long long last = fromBottom ? lineTotal - begin : begin + blockLength - 2;

    state.DocumentChanged = true;
    state.endWalk = true;

    first = std::max(first, 0LL);
    last = std::min(last, lineTotal - 1);
    // New lines take the break of the first line they replace.
    std::optional<LineBreak> replacedBreak;
    if (first <= last)
        replacedBreak = buffer.lineBreak(static_cast<std::size_t>(first));
    // Removing at first again and again leaves the same lines as removing from
    // last upwards, and keeps the buffer's gap still.
    for (long long toRemove = last - first + 1; toRemove > 0; --toRemove)
        buffer.removeLine(static_cast<std::size_t>(first));

    // A start right behind the last line still appends: from the top of 10 lines, begin 11 gives
    // first 10 and goes on, while begin 12 gives 11 and adds nothing.
    if (first > static_cast<long long>(buffer.count()))
        return;
    std::size_t at = static_cast<std::size_t>(first);
    for (const std::u16string& newLine : settings.LineNewText) {
        if (replacedBreak)
            buffer.insertLine(at++, newLine, *replacedBreak);
        else
            buffer.insertLine(at++, newLine);
    }
}

void CleanBlankLine(LineBuffer& buffer, const EditTask& task, std::size_t index, WalkState& state)
{
    const LineSettings& settings = task.line;
    if (!buffer.hasLine(index) || !buffer.blank(index))
        return;
    if (settings.RemoveEmptyLines) {
        RemoveAt(buffer, index, state);
        return;
    }
    // The first empty line of a run stays. In a, empty, empty, b the line at 2 goes, then b is
    // visited at 2.
    if (settings.SqueezeEmptyLines && index > 0 && buffer.blank(index - 1))
        RemoveAt(buffer, index, state);
}

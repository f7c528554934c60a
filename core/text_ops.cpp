#include "core/text_ops.h"

#include "core/text.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::u16string>;

long long lengthOf(std::u16string_view text)
{
    return static_cast<long long>(text.size());
}

// head + new text + tail as lines. With keepBreak, head and tail stay on two
// lines even when the new text has fewer than two lines.
Lines joinNewText(std::u16string head, const Lines& newText, std::u16string tail, bool keepBreak)
{
    Lines lines;
    if (newText.size() >= 2) {
        lines.reserve(newText.size());
        lines.push_back(std::move(head.append(newText.front())));
        lines.insert(lines.end(), newText.begin() + 1, newText.end() - 1);
        lines.push_back(newText.back() + tail);
        return lines;
    }
    if (!newText.empty())
        head.append(newText.front());
    if (keepBreak) {
        lines.push_back(std::move(head));
        lines.push_back(std::move(tail));
    } else {
        lines.push_back(std::move(head.append(tail)));
    }
    return lines;
}

// Puts lines in place of the oldCount lines at first. Lines are removed and
// inserted just behind first, never at the end, so the buffer's gap follows the
// walk and the document's last line is rewritten rather than removed (removing
// it would change EndsWithBreak).
void replaceBlock(LineBuffer& buffer, std::size_t first, std::size_t oldCount, Lines lines)
{
    assert(oldCount >= 1 && !lines.empty() && (oldCount == 1 || lines.size() >= 2));
    const std::size_t lastNew = lines.size() - 1;
    std::size_t middleEnd = lines.size();
    if (oldCount >= 2) {
        buffer.setLine(first + oldCount - 1, std::move(lines[lastNew]));
        middleEnd = lastNew;
    }
    buffer.setLine(first, std::move(lines[0]));
    for (std::size_t k = 2; k < oldCount; ++k)
        buffer.removeLine(first + 1);
    for (std::size_t k = 1; k < middleEnd; ++k)
        buffer.insertLine(first + k, std::move(lines[k]));
}

// Writes head + new text + tail over the oldCount lines at state.index and lets
// the walk resume behind the new text when it has two or more lines.
void writeNewText(LineBuffer& buffer, WalkState& state, std::size_t oldCount, std::u16string head,
                  std::u16string tail, bool keepBreak, const Lines& newText)
{
    state.DocumentChanged = true;
    replaceBlock(buffer, state.index, oldCount, joinNewText(std::move(head), newText, std::move(tail), keepBreak));
    state.LineStep = std::max<std::size_t>(1, newText.size());
}

void replaceOneLineOldText(LineBuffer& buffer, const TextSettings& text, WalkState& state)
{
    const std::u16string_view line = buffer.line(state.index);
    const std::u16string& old = text.OldText.front();
    const auto p = static_cast<long long>(FindPos(line, old));
    if (p == 0)
        return;
    const auto at = static_cast<std::size_t>(p - 1);
    if (text.NewText.size() <= 1) {
        // The common one-line case, built in one string: the same result as writeNewText.
        const std::u16string_view newText = text.NewText.empty() ? std::u16string_view() : text.NewText.front();
        std::u16string edited;
        edited.reserve(line.size() - old.size() + newText.size());
        edited.append(line.substr(0, at)).append(newText).append(line.substr(at + old.size()));
        state.DocumentChanged = true;
        buffer.setLine(state.index, edited);
        return;
    }
    std::u16string before = SubText(line, 1, p - 1);
    std::u16string after = SubText(line, p + lengthOf(old), lengthOf(line));
    writeNewText(buffer, state, 1, std::move(before), std::move(after), false, text.NewText);
}

void replaceMultiLineOldText(LineBuffer& buffer, const TextSettings& text, WalkState& state)
{
    const Lines& old = text.OldText;
    const std::size_t n = old.size();
    const std::size_t i = state.index;
    const std::u16string_view line = buffer.line(i);
    const auto p = static_cast<long long>(FindPos(line, old.front()));
    if (p == 0 || p - 1 + lengthOf(old.front()) != lengthOf(line))
        return;
    if (i + n - 1 >= buffer.count())
        return;
    const std::u16string_view endLine = buffer.line(i + n - 1);
    if (FindPos(endLine, old.back()) != 1)
        return;
    for (std::size_t k = 1; k + 1 < n; ++k)
        if (buffer.line(i + k) != old[k])
            return;
    std::u16string before = SubText(line, 1, p - 1);
    std::u16string after = SubText(endLine, lengthOf(old.back()) + 1, lengthOf(endLine));
    writeNewText(buffer, state, n, std::move(before), std::move(after), true, text.NewText);
}

}  // namespace

void ApplyTextTask(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    if (task.text.TextMode == TextMode::ReplaceTextMode)
        ApplyTextReplace(buffer, task, state);
    else
        ApplyRangeReplace(buffer, task, state);
}

void ApplyTextReplace(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const TextSettings& text = task.text;
    if (text.OldText.size() == 1)
        replaceOneLineOldText(buffer, text, state);
    else if (text.OldText.size() >= 2)
        replaceMultiLineOldText(buffer, text, state);
}

void ApplyRangeReplace(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const TextSettings& text = task.text;
    const std::u16string& from = text.RangeFrom;
    const std::u16string& to = text.RangeTo;
    const std::size_t i = state.index;
    const std::u16string_view line = buffer.line(i);
    const auto p1 = static_cast<long long>(FindPos(line, from));
    if (p1 == 0)
        return;
    const long long fromEnd = p1 + lengthOf(from);
    auto p2 = static_cast<long long>(FindPos(line, to));
    // An end text that begins inside the start text is part of it: closing there
    // would write the overlap twice (kept in both head and tail).
    if (p2 > p1 && p2 < fromEnd)
        p2 = static_cast<long long>(FindPosFrom(line, to, static_cast<std::size_t>(fromEnd)));

    if (p2 > p1) {
        std::u16string head = text.RemoveRangeEnds ? SubText(line, 1, p1 - 1) : SubText(line, 1, fromEnd - 1);
        std::u16string tail = text.RemoveRangeEnds ? SubText(line, p2 + lengthOf(to), lengthOf(line))
                                                   : SubText(line, p2, lengthOf(line));
        writeNewText(buffer, state, 1, std::move(head), std::move(tail), false, text.NewText);
        return;
    }

    std::size_t j = i + 1;
    long long q = 0;
    for (; j < buffer.count(); ++j) {
        q = static_cast<long long>(FindPos(buffer.line(j), to));
        if (q > 0)
            break;
    }
    if (q == 0)
        return;
    const std::u16string_view endLine = buffer.line(j);
    std::u16string start = text.RemoveRangeEnds ? SubText(line, 1, p1 - 1) : SubText(line, 1, fromEnd - 1);
    std::u16string end = text.RemoveRangeEnds ? SubText(endLine, q + lengthOf(to), lengthOf(endLine))
                                              : SubText(endLine, q, lengthOf(endLine));
    writeNewText(buffer, state, j - i + 1, std::move(start), std::move(end), true, text.NewText);
}

#include "core/text_ops.h"

#include "core/literal_replace.h"
#include "core/task_finds.h"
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

// The one-line old text through its matcher (a pattern, match options or every
// occurrence): each match becomes the new text, its group references expanded line
// by line; a new text of several lines splits the line at each match.
void replaceMatchedOldText(LineBuffer& buffer, const TextSettings& text, Matcher& matcher, bool everyOccurrence,
                           WalkState& state)
{
    const std::u16string_view line = buffer.line(state.index);
    Lines lines;
    std::u16string current;
    std::size_t done = 0;
    std::size_t found = 0;
    for (std::size_t from = 0; from <= line.size();) {
        const std::optional<MatchSpan> match = matcher.find(line, from);
        if (!match)
            break;
        ++found;
        current.append(line, done, match->begin - done);
        if (text.NewText.empty())
            matcher.appendReplacement(line, {}, current);
        for (std::size_t k = 0; k < text.NewText.size(); ++k) {
            if (k > 0)
                lines.push_back(std::exchange(current, {}));
            matcher.appendReplacement(line, text.NewText[k], current);
        }
        if (!everyOccurrence) {
            done = match->end;
            break;
        }
        from = NextSearchStart(line, *match);
        // The character an empty match stepped over stays as it was.
        done = match->begin == match->end ? std::min(from, line.size()) : match->end;
        current.append(line, match->end, done - match->end);
    }
    if (found == 0)
        return;
    state.replacements += found;
    current.append(line, done);
    lines.push_back(std::move(current));
    state.DocumentChanged = true;
    state.LineStep = lines.size();
    replaceBlock(buffer, state.index, 1, std::move(lines));
}

// A plain one-line old text of valid text in a UTF-8 line is replaced in the line's
// bytes, as plain words are: no decoding, and a line of any length costs its bytes once.
bool replacedInBytes(LineBuffer& buffer, const TextSettings& text, const MatchOptions& match, WalkState& state)
{
    const std::u16string& old = text.OldText.front();
    const std::u16string_view newText = text.NewText.empty() ? std::u16string_view() : text.NewText.front();
    if (!buffer.editsBytes() || match.RegularExpression || !match.MatchCase || match.WholeWord || match.PreserveCase ||
        text.NewText.size() > 1 || old.empty() || HasSurrogate(old) || HasSurrogate(newText))
        return false;
    std::vector<std::string>& texts = state.encodedTexts;
    if (texts.empty())
        texts = {buffer.encode(old), buffer.encode(newText)};
    std::string edited;
    const Occurrences occurrences = match.EveryOccurrence ? Occurrences::Every : Occurrences::First;
    const std::string_view line = buffer.lineBytes(state.index);
    if (const std::size_t replaced = ReplaceLiteral(line, std::string_view(texts[0]), std::string_view(texts[1]),
                                                    edited, occurrences, kMeasureBeforeRewriteUnits,
                                                    LetReadBytesGo(buffer, line))) {
        state.replacements += replaced;
        state.DocumentChanged = true;
        buffer.setLineBytes(state.index, std::move(edited));
    }
    return true;
}

void replaceOneLineOldText(LineBuffer& buffer, const TextSettings& text, WalkState& state, const MatchOptions& match)
{
    if (replacedInBytes(buffer, text, match, state))
        return;
    const bool everyOccurrence = match.EveryOccurrence;
    if (Matcher* matcher = MatcherFor(state, FindBox::OldText)) {
        replaceMatchedOldText(buffer, text, *matcher, everyOccurrence, state);
        return;
    }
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

// Line k of a multi-line old text as the edit searches it.
FindText oldTextLine(const TextSettings& text, const WalkState& state, std::size_t k)
{
    Matcher* matcher = state.matchers != nullptr && k < state.matchers->oldTextLines.size()
                           ? state.matchers->oldTextLines[k].get()
                           : nullptr;
    return FindText(text.OldText[k], matcher);
}

// True when the whole of line is a match of the find text.
bool matchesWholeLine(std::u16string_view line, const FindText& find)
{
    if (find.matcher == nullptr)
        return line == find.text;
    const std::optional<MatchSpan> match = find.matcher->find(line, 0);
    return match && match->begin == 0 && match->end == line.size();
}

void replaceMultiLineOldText(LineBuffer& buffer, const TextSettings& text, WalkState& state)
{
    const Lines& old = text.OldText;
    const std::size_t n = old.size();
    const std::size_t i = state.index;
    const std::u16string_view line = buffer.line(i);
    const std::optional<MatchSpan> first = oldTextLine(text, state, 0).find(line);
    if (!first || first->end != line.size())
        return;
    if (!buffer.hasLine(i + n - 1))
        return;
    const std::u16string_view endLine = buffer.line(i + n - 1);
    const std::optional<MatchSpan> last = oldTextLine(text, state, n - 1).find(endLine);
    if (!last || last->begin != 0)
        return;
    for (std::size_t k = 1; k + 1 < n; ++k)
        if (!matchesWholeLine(buffer.line(i + k), oldTextLine(text, state, k)))
            return;
    std::u16string before(line.substr(0, first->begin));
    std::u16string after(endLine.substr(last->end));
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
        replaceOneLineOldText(buffer, text, state, task.match);
    else if (text.OldText.size() >= 2)
        replaceMultiLineOldText(buffer, text, state);
}

void ApplyRangeReplace(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const TextSettings& text = task.text;
    const FindText from(state, FindBox::RangeFrom, text.RangeFrom);
    const FindText to(state, FindBox::RangeTo, text.RangeTo);
    const std::size_t i = state.index;
    const std::u16string_view line = buffer.line(i);
    const std::optional<MatchSpan> start = from.find(line);
    if (!start)
        return;
    std::optional<MatchSpan> end = to.find(line);
    // An end text that begins inside the start text is part of it: closing there
    // would write the overlap twice (kept in both head and tail).
    if (end && end->begin > start->begin && end->begin < start->end)
        end = to.find(line, start->end);
    std::u16string head(line.substr(0, text.RemoveRangeEnds ? start->begin : start->end));

    if (end && end->begin > start->begin) {
        std::u16string tail(line.substr(text.RemoveRangeEnds ? end->end : end->begin));
        writeNewText(buffer, state, 1, std::move(head), std::move(tail), false, text.NewText);
        return;
    }

    const std::size_t lineCount = buffer.count();
    const std::size_t searchEnd = lineCount - std::min(lineCount, state.noRangeEndInLast);
    std::size_t j = i + 1;
    std::optional<MatchSpan> endMatch;
    for (; j < searchEnd; ++j) {
        endMatch = to.find(buffer.line(j));
        if (endMatch)
            break;
    }
    if (!endMatch) {
        state.noRangeEndInLast = lineCount - (i + 1);
        return;
    }
    const std::u16string_view endLine = buffer.line(j);
    std::u16string tail(endLine.substr(text.RemoveRangeEnds ? endMatch->end : endMatch->begin));
    writeNewText(buffer, state, j - i + 1, std::move(head), std::move(tail), true, text.NewText);
}

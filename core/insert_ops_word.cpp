#include "core/insert_ops.h"

#include "core/task_finds.h"
#include "core/text.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Puts the lines of InsertText at the word found at [begin, end) of the line at
// state.index, splitting the line there.
void splitAround(LineBuffer& buffer, const InsertSettings& settings, std::size_t begin, std::size_t end,
                 WalkState& state)
{
    // Needs at least two new lines: with one, lastNew would be 0 and the tail would be inserted
    // ahead of the head. Putting 1, 2, 3 before X in "abXcd" gives "ab1", "2" and "3Xcd".
    const std::vector<std::u16string>& newLines = settings.InsertText;
    const std::size_t index = state.index;
    const std::u16string_view line = buffer.line(index);
    const std::size_t splitAt = settings.InsertBefore ? begin : end;
    // Both halves are built before the buffer changes: inserting may move the line.
    std::u16string headLine = std::u16string(line.substr(0, splitAt)) + newLines.front();
    std::u16string tailLine = newLines.back() + std::u16string(line.substr(splitAt));

    // The head replaces the original line and keeps its break; each inserted piece then takes the
    // break of the line before it, so all pieces end like the original.
    buffer.setLine(index, std::move(headLine));
    const std::size_t lastNew = newLines.size() - 1;
    for (std::size_t k = 1; k < lastNew; ++k)
        buffer.insertLine(index + k, newLines[k]);
    buffer.insertLine(index + lastNew, std::move(tailLine));
    // Head, middle lines and tail add up to as many lines as InsertText has.
    state.LineStep = newLines.size();
}

// The anchor word as a pattern or with match options: a one-line text goes at every
// match, several lines at the first match only.
void insertAtMatches(LineBuffer& buffer, const InsertSettings& settings, Matcher& matcher, WalkState& state)
{
    const std::vector<std::u16string>& newLines = settings.InsertText;
    const std::u16string_view line = buffer.line(state.index);
    if (newLines.empty())
        return;
    if (newLines.size() >= 2) {
        if (const std::optional<MatchSpan> match = matcher.find(line, 0)) {
            state.DocumentChanged = true;
            splitAround(buffer, settings, match->begin, match->end, state);
        }
        return;
    }
    const std::u16string& newText = newLines.front();
    std::u16string edited;
    const std::size_t found = RewriteEveryMatch(matcher, line, edited, [&](MatchSpan match, std::u16string& out) {
        const std::u16string_view word = line.substr(match.begin, match.end - match.begin);
        if (settings.InsertBefore)
            out.append(newText).append(word);
        else
            out.append(word).append(newText);
    });
    if (found == 0)
        return;
    state.replacements += found;
    state.DocumentChanged = true;
    buffer.setLine(state.index, std::move(edited));
}

}  // namespace

void InsertAtAnchorWord(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const InsertSettings& settings = task.insert;
    const std::u16string& word = settings.AnchorWord;
    const std::vector<std::u16string>& newLines = settings.InsertText;
    const std::size_t index = state.index;
    const std::u16string_view line = buffer.line(index);

    Matcher* const matcher = MatcherFor(state, FindBox::AnchorWord);
    if (matcher != nullptr) {
        insertAtMatches(buffer, settings, *matcher, state);
        return;
    }
    const std::size_t wordPos = FindPos(line, word);
    if (wordPos == 0 || newLines.empty())
        return;
    state.DocumentChanged = true;

    if (newLines.size() == 1) {
        const std::u16string& newText = newLines.front();
        const std::u16string withText = settings.InsertBefore ? newText + word : word + newText;
        std::size_t placed = 0;
        buffer.setLine(index, ReplaceEvery(line, word, withText, &placed));
        state.replacements += placed;
        return;
    }
    splitAround(buffer, settings, wordPos - 1, wordPos - 1 + word.size(), state);
}

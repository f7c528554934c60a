#include "core/word_ops.h"

#include "core/task_finds.h"

#include <string>
#include <string_view>

// The pairs are tracked as offsets into the line: the text kept in front of the
// last complete pair only ever grows by whole stretches of the line, and what
// follows that pair is always a tail of the line.
void ApplyContentBetween(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const FindText first(state, FindBox::BetweenFirst, task.word.BetweenFirst);
    const FindText second(state, FindBox::BetweenSecond, task.word.BetweenSecond);
    const bool replaceDelimiters = task.word.ReplaceDelimiters;
    // Equal delimiters kept in place: the one that closes a pair must not open the next.
    const bool skipClosingDelimiter = first.text == second.text && !replaceDelimiters;
    const std::u16string_view line = buffer.line(state.index);

    std::u16string edited;  // the text kept in front of the last complete pair, until the new word and the tail join it
    std::size_t restStart = 0;
    std::size_t suffixStart = 0;
    bool found = false;
    for (std::optional<MatchSpan> firstMatch = first.find(line, 0); firstMatch;) {
        const std::size_t firstAt = firstMatch->begin;
        const std::size_t afterFirst = firstMatch->end;
        const std::optional<MatchSpan> secondMatch = second.find(line, afterFirst);
        if (!secondMatch)
            break;  // a first delimiter with no second behind it keeps the last complete pair
        const std::size_t secondAt = secondMatch->begin;
        if (!found)
            edited.reserve(line.size() + task.word.BetweenNewWord.size());
        found = true;
        if (replaceDelimiters) {
            edited.append(line, restStart, firstAt - restStart);
            suffixStart = secondMatch->end;
        } else {
            edited.append(line, restStart, afterFirst - restStart);
            suffixStart = secondAt;
        }
        restStart = suffixStart;
        firstMatch = first.find(line, skipClosingDelimiter ? secondMatch->end : restStart);
    }
    if (!found)
        return;

    edited.append(task.word.BetweenNewWord).append(line, suffixStart);
    state.DocumentChanged = true;
    buffer.setLine(state.index, std::move(edited));
}

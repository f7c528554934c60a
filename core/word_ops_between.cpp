#include "core/word_ops.h"

#include <string>
#include <string_view>

namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;

std::size_t findFrom(std::u16string_view text, std::u16string_view pattern, std::size_t from)
{
    if (pattern.empty() || from > text.size())
        return kNotFound;
    return text.find(pattern, from);
}

}  // namespace

// The pairs are tracked as offsets into the line: the text kept in front of the
// last complete pair only ever grows by whole stretches of the line, and what
// follows that pair is always a tail of the line.
void ApplyContentBetween(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const std::u16string_view first = task.word.BetweenFirst;
    const std::u16string_view second = task.word.BetweenSecond;
    const bool replaceDelimiters = task.word.ReplaceDelimiters;
    // Equal delimiters kept in place: the one that closes a pair must not open the next.
    const bool skipClosingDelimiter = first == second && !replaceDelimiters;
    const std::u16string_view line = buffer.line(state.index);

    std::u16string edited;  // the text kept in front of the last complete pair, until the new word and the tail join it
    std::size_t restStart = 0;
    std::size_t suffixStart = 0;
    bool found = false;
    for (std::size_t firstAt = findFrom(line, first, 0); firstAt != kNotFound;) {
        const std::size_t afterFirst = firstAt + first.size();
        const std::size_t secondAt = findFrom(line, second, afterFirst);
        if (secondAt == kNotFound)
            break;  // a first delimiter with no second behind it keeps the last complete pair
        if (!found)
            edited.reserve(line.size() + task.word.BetweenNewWord.size());
        found = true;
        if (replaceDelimiters) {
            edited.append(line, restStart, firstAt - restStart);
            suffixStart = secondAt + second.size();
        } else {
            edited.append(line, restStart, afterFirst - restStart);
            suffixStart = secondAt;
        }
        restStart = suffixStart;
        firstAt = findFrom(line, first, skipClosingDelimiter ? restStart + first.size() : restStart);
    }
    if (!found)
        return;

    edited.append(task.word.BetweenNewWord).append(line, suffixStart);
    state.DocumentChanged = true;
    buffer.setLine(state.index, std::move(edited));
}

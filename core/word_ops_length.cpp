#include "core/word_ops.h"

#include <algorithm>
#include <string>
#include <string_view>

void ApplyLengthInLine(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const WordSettings& word = task.word;
    const std::u16string_view line = buffer.line(state.index);
    // Signed: a stretch counted from the end may begin or end before the line's head.
    const long long length = static_cast<long long>(line.size());
    const long long begin = word.LengthBegin;
    const long long count = word.LengthCount;
    const bool fromEnd = word.LengthDirection == LengthDirection::FromEnd;

    // keep: units of the head left in front; tailFrom: 1-based start of the tail behind.
    const long long keep = fromEnd ? length - begin - count + 1 : begin - 1;
    const long long tailFrom = fromEnd ? length - begin + 2 : begin + count;

    const std::size_t headSize = static_cast<std::size_t>(std::clamp(keep, 0LL, length));
    const std::size_t tailStart =
        tailFrom <= length ? static_cast<std::size_t>(std::max(tailFrom, 1LL) - 1) : line.size();

    std::u16string edited;
    edited.reserve(headSize + word.LengthNewWord.size() + (line.size() - tailStart));
    edited.append(line, 0, headSize).append(word.LengthNewWord).append(line, tailStart);
    state.DocumentChanged = true;
    buffer.setLine(state.index, std::move(edited));
}

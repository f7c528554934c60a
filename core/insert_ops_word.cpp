#include "core/insert_ops.h"

#include "core/text.h"

#include <string>
#include <utility>
#include <vector>

void InsertAtAnchorWord(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    const InsertSettings& settings = task.insert;
    const std::u16string& word = settings.AnchorWord;
    const std::vector<std::u16string>& newLines = settings.InsertText;
    const std::size_t index = state.index;
    const std::u16string_view line = buffer.line(index);

    const std::size_t wordPos = FindPos(line, word);
    if (wordPos == 0 || newLines.empty())
        return;
    state.DocumentChanged = true;

    if (newLines.size() == 1) {
        const std::u16string& newText = newLines.front();
        const std::u16string withText = settings.InsertBefore ? newText + word : word + newText;
        buffer.setLine(index, ReplaceEvery(line, word, withText));
        return;
    }

    const std::size_t splitAt = settings.InsertBefore ? wordPos - 1 : wordPos - 1 + word.size();
    // Both halves are built before the buffer changes: inserting may move the line.
    std::u16string headLine = std::u16string(line.substr(0, splitAt)) + newLines.front();
    std::u16string tailLine = newLines.back() + std::u16string(line.substr(splitAt));

    buffer.setLine(index, std::move(headLine));
    const std::size_t lastNew = newLines.size() - 1;
    for (std::size_t k = 1; k < lastNew; ++k)
        buffer.insertLine(index + k, newLines[k]);
    buffer.insertLine(index + lastNew, std::move(tailLine));
    state.LineStep = newLines.size();
}

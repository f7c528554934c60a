/*
 * Runs the edits in sequence on the buffer itself, so each cleanup reads the line afresh and also
 * reduces or strips spaces that the mode's new word brought in.
 */
#include "core/word_ops.h"

void ApplyWordTask(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    switch (task.word.WordMode) {
    case WordMode::WordsInLine: ApplyWordsInLine(buffer, task, state); break;
    case WordMode::ContentBetween: ApplyContentBetween(buffer, task, state); break;
    case WordMode::LengthInLine: ApplyLengthInLine(buffer, task, state); break;
    case WordMode::WordModeNone: break;
    }
    if (task.word.ReduceSpaces)
        ApplyReduceSpaces(buffer, task, state);
    if (task.word.RemoveLeadingControls)
        ApplyRemoveLeadingControls(buffer, task, state);
}

/*
 * Chooses the insert routine for one step of the walk: word mode is tested first, and only without
 * it does InsertFrom decide between editing the current line and adding whole lines.
 */
#include "core/insert_ops.h"

void ApplyInsertTask(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    if (task.insert.InsertMode == InsertMode::InsertAtWord) {
        InsertAtAnchorWord(buffer, task, state);
        return;
    }
    switch (task.insert.InsertFrom) {
    case InsertFrom::LineHead:
    case InsertFrom::LineEnd:
        InsertIntoLine(buffer, task, state);
        break;
    case InsertFrom::FileTop:
    case InsertFrom::FileBottom:
        InsertLinesIntoFile(buffer, task, state);
        break;
    }
}

#include "core/insert_ops.h"

void ApplyInsertTask(LineBuffer& buffer, const EditTask& task, WalkState& state)
{
    if (task.insert.InsertMode == InsertMode::InsertAtWord) {
        InsertAtAnchorWord(buffer, task, state);
        return;
    }
    switch (task.insert.InsertFrom) {
    case kInsertFromHead:
    case kInsertFromEnd:
        InsertIntoLine(buffer, task, state);
        break;
    case kInsertFromTop:
    case kInsertFromBottom:
        InsertLinesIntoFile(buffer, task, state);
        break;
    default:
        break;
    }
}

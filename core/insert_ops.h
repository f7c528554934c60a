#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/walk_state.h"

// One step of the walk for the "Insert" page, at state.index.
void ApplyInsertTask(LineBuffer& buffer, const EditTask& task, WalkState& state);

// Puts InsertText before or behind AnchorWord in the line at state.index: a one-line
// text at every occurrence, several lines at the first one only, which splits the
// line; LineStep becomes the number of lines the edited line has become.
void InsertAtAnchorWord(LineBuffer& buffer, const EditTask& task, WalkState& state);

// Puts InsertLineText at InsertPosition of the line at state.index, counted from its
// head or its end; a blank line is skipped or counted from its head.
void InsertIntoLine(LineBuffer& buffer, const EditTask& task, WalkState& state);

// Inserts the lines of InsertText at line InsertPosition counted from the document's
// top or bottom, then ends the walk. A document without lines receives nothing.
void InsertLinesIntoFile(LineBuffer& buffer, const EditTask& task, WalkState& state);

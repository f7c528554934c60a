#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/walk_state.h"

// One step of the walk for the "replace Text" page, at state.index: the mode's
// operation below. Each looks for a match that begins on that line only, writes the
// new text in its place and sets LineStep so the walk resumes behind what it wrote,
// so the lines of the new text are never searched.
void ApplyTextTask(LineBuffer& buffer, const EditTask& task, WalkState& state);

// Replaces the first occurrence of the old text (one line, or several lines that
// start at the end of line index and end at the head of a later line).
void ApplyTextReplace(LineBuffer& buffer, const EditTask& task, WalkState& state);

// Replaces everything from RangeFrom on line index up to the next RangeTo, on the
// same line or a later one, keeping or removing the two texts by RemoveRangeEnds.
void ApplyRangeReplace(LineBuffer& buffer, const EditTask& task, WalkState& state);

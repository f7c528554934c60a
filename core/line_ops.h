#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/walk_state.h"

#include <cstddef>

// One step of the walk for the "replace Line" page, at state.index: the stop
// check and a second yield, then the mode's edit, then at most one clean-up.
void ApplyLineTask(LineBuffer& buffer, const EditTask& task, WalkState& state);

// The by-content rule on the line at index; LineStep becomes 0 when the line goes.
void ApplyLineRule(LineBuffer& buffer, const EditTask& task, std::size_t index, WalkState& state);

// The by-position edit of the whole document. Always marks the document changed
// and ends the walk, even when the range lies outside the document.
void ReplaceLineRange(LineBuffer& buffer, const EditTask& task, WalkState& state);

// Removes the line at index when it is empty (or, when squeezing, when the line
// above is empty too); never alters a line. Does nothing past the last line.
void CleanBlankLine(LineBuffer& buffer, const EditTask& task, std::size_t index, WalkState& state);

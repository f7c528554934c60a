#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/walk_state.h"

// The edits of the "replace Word" page. Each works on the line at state.index,
// rewrites it only when it edits it (setting DocumentChanged), and never touches
// LineStep: no line is ever inserted or removed.

// One step of the walk for the "replace Word" page, at state.index: the WordMode
// operation, then ReduceSpaces, then RemoveLeadingControls, each on what the
// previous one left.
void ApplyWordTask(LineBuffer& buffer, const EditTask& task, WalkState& state);

// Every OldWord1 becomes NewWord1, then every OldWord2 of that result becomes NewWord2.
void ApplyWordsInLine(LineBuffer& buffer, const EditTask& task, WalkState& state);

// Pairs of BetweenFirst ... BetweenSecond taken from the left lose their content
// (or, with ReplaceDelimiters, themselves); BetweenNewWord goes into the last pair.
void ApplyContentBetween(LineBuffer& buffer, const EditTask& task, WalkState& state);

// LengthCount characters at LengthBegin, counted from the head or the end, become
// LengthNewWord. Rewrites every line, so every visited line counts as changed.
void ApplyLengthInLine(LineBuffer& buffer, const EditTask& task, WalkState& state);

// Every run of two or more spaces (U+0020 only) becomes one space.
void ApplyReduceSpaces(LineBuffer& buffer, const EditTask& task, WalkState& state);

// Every leading character from U+0000 to U+0020 is removed.
void ApplyRemoveLeadingControls(LineBuffer& buffer, const EditTask& task, WalkState& state);

#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/walk_state.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// A walk that writes while it goes may replace the commonest literal edits straight in the
// file's bytes, a stretch of whole lines at a time, without splitting or stepping its lines.
// A stretch ends at the last line break before this many bytes; a line longer than that is
// stepped as any line.
inline constexpr std::size_t kLiteralStretchBytes = 1 << 18;

// Tests switch the stretches off to compare with the line-by-line walk, or make them small.
struct LiteralStretchSettings {
    bool on = true;
    std::size_t bytes = kLiteralStretchBytes;
};

// An edit that changes a UTF-8 file only by putting replacement in place of find, every
// occurrence left to right without overlap or the first in each line, and whose step does
// exactly that to each line it looks at.
struct LiteralStretchEdit {
    std::string find;  // never empty, no line break in it
    std::string replacement;
    bool everyOccurrence = true;
};

// The edit for a task of one step, when the stretches give the bytes its steps would give.
std::optional<LiteralStretchEdit> LiteralStretchEditOf(const EditTask& task, const LineBuffer& buffer,
                                                       const WalkState& state);

// Where find occurs first in [from, limit) of the bytes, or nothing.
using NextFind = std::function<std::optional<std::size_t>(std::size_t from, std::size_t limit)>;

// The places of edit's find in the whole lines [from, limit) of bytes (limit a line's start or
// the end of the bytes), as the edit's steps would replace them, and the lines they change.
ReleasedReplacements LiteralStretchPlaces(std::string_view bytes, std::size_t from, std::size_t limit,
                                          const LiteralStretchEdit& edit, const NextFind& nextFind);

// Where a stretch from `from` ends: after the last line break before from + most bytes, or
// the end of bytes when it lies before that; from when the line at from is longer.
std::size_t LiteralStretchEnd(std::string_view bytes, std::size_t from, std::size_t most);

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text helpers shared by every edit. Positions are 1-based and count UTF-16 code
// units; all comparisons are exact and case-sensitive.

// Position of the first occurrence of pattern in text, or 0 when it does not
// occur or is empty.
std::size_t FindPos(std::u16string_view text, std::u16string_view pattern);

// The same search starting at the 1-based position from (below 1 counts as 1),
// so that a caller walking a line never re-scans what it has passed.
std::size_t FindPosFrom(std::u16string_view text, std::u16string_view pattern, std::size_t from);

// count units of text from the 1-based position from: empty when from is past the
// end or count is below 1; from below 1 counts as 1 without shortening count.
std::u16string SubText(std::u16string_view text, long long from, long long count);

// Every occurrence of oldText replaced from the left, without overlap and without
// searching the inserted text again. An empty oldText occurs nowhere.
std::u16string ReplaceEvery(std::u16string_view text, std::u16string_view oldText, std::u16string_view newText,
                            std::size_t* replaced = nullptr);

// True when every code unit is U+0000 to U+0020: the empty-line test.
bool IsBlankLine(std::u16string_view line);

// The lines of a multi-line box: split at CR LF, LF or CR; a final break adds no
// line; an empty text has none; a text that is one break has one empty line.
std::vector<std::u16string> SplitBoxText(std::u16string_view text);

// The box text that SplitBoxText turns back into lines (joined with LF).
std::u16string JoinBoxLines(const std::vector<std::u16string>& lines);

#pragma once

#include "diff/line_diff.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a line break is made of in a file's bytes: bytes (UTF-8, a code page, any
// encoding that keeps CR and LF as themselves) or UTF-16 code units.
enum class LineUnits { Bytes, Utf16LittleEndian, Utf16BigEndian };

// A file's bytes as lines, each with its break: a line ends after LF, after CR LF, or
// after a CR that no LF follows; the last may have none. In UTF-16 the breaks are the
// code units CR and LF, and a lone last byte belongs to the last line.
std::vector<std::string_view> BrokenLines(std::string_view bytes, LineUnits units);

// The stretches of lines where after differs from before, each a change a review can
// take or leave; the lines are views into the bytes given, each side cut in its own units
// (a save that changes the encoding leaves no line equal, and so one stretch).
struct ChangeStretches {
    std::vector<std::string_view> before, after;
    std::vector<ChangeBlock> blocks;
};
ChangeStretches StretchesOf(std::string_view before, std::string_view after, LineUnits beforeUnits,
                            LineUnits afterUnits);

// The bytes before holds with only the accepted stretches (accepted[i] for blocks[i])
// replaced by after's lines; every other byte is before's. All accepted gives after,
// none gives before.
std::string AcceptedBytes(const ChangeStretches& stretches, const std::vector<bool>& accepted);

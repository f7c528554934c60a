#pragma once

#include "diff/line_diff.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One line of a hunk: ' ' context, '-' removed, '+' added.
struct HunkLine {
    char kind = ' ';
    std::string_view text;  // with its line break, if it had one
    bool operator==(const HunkLine&) const = default;
};

// A hunk of a unified diff; starts are 0-based line indexes.
struct DiffHunk {
    std::size_t beforeStart = 0, beforeCount = 0;
    std::size_t afterStart = 0, afterCount = 0;
    std::vector<HunkLine> lines;
};

// Change blocks grouped into hunks with `context` equal lines around each; blocks
// closer than twice that share a hunk.
std::vector<DiffHunk> MakeHunks(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after,
                                const std::vector<ChangeBlock>& blocks, std::size_t context = 3);

// A file's bytes as the patch tool sees lines: each piece ends after an LF byte;
// the last may have none. A UTF-16 file is cut the same way, at its 0x0A bytes,
// because patch works on bytes.
std::vector<std::string_view> PatchLines(std::string_view bytes);

// The unified diff (3 lines of context) that turns before into after, headed
// "--- path" and "+++ path"; empty when they are equal. A line without a final LF
// is followed by "\ No newline at end of file". `patch -p0` applies it byte for byte.
std::string UnifiedDiff(const std::string& path, std::string_view before, std::string_view after);

// "@@ -a,b +c,d @@" and its line break, for a hunk whose starts are 0-based line indexes.
std::string HunkHeader(std::size_t beforeStart, std::size_t beforeCount, std::size_t afterStart,
                       std::size_t afterCount);
// What follows a hunk line that has no LF of its own.
inline constexpr std::string_view kNoNewlineMarker = "\n\\ No newline at end of file\n";

// The path as a diff header gives it: as is, or in C quotes when it holds a space
// or a character that would end or bend the header (GNU patch reads both).
std::string DiffHeaderPath(const std::string& path);

// How many separate stretches of lines differ between before and after.
std::size_t EditCount(std::string_view before, std::string_view after);

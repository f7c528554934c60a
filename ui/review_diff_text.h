#pragma once

#include <QString>

#include <string_view>
#include <vector>

// What one shown line of a diff is, for its colour.
enum class DiffRowKind : char { Context, Removed, Added, Hunk, Filler, Note };

// A diff as lines for a monospace view, each with its kind.
struct DiffText {
    std::vector<QString> lines;
    std::vector<DiffRowKind> kinds;
    void add(DiffRowKind kind, const QString& line);
};

// The change from before to after as the review shows it (3 lines of context), the
// lines decoded by the files' byte-order marks and shown without their breaks. A file
// in UTF-8 or the code page is compared as its own bytes, and only the lines shown are
// decoded, so a big file with few changes costs little more than reading it. A change
// of line breaks or encoding alone is said in a note.
DiffText UnifiedDiffText(std::string_view before, std::string_view after);

// The same side by side: removed lines on the left, added ones on the right, a
// filler line where one side has fewer, so that rows line up.
struct SideBySideDiffText {
    DiffText left, right;
};
SideBySideDiffText SideBySideDiff(std::string_view before, std::string_view after);

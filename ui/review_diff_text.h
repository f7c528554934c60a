#pragma once

#include <QString>

#include <string_view>
#include <vector>

// What one shown line of a diff is, for its colour.
enum class DiffRowKind : char { Context, Removed, Added, Hunk, Filler, Note };

// A diff as text for a monospace view: one kind per line of text.
struct DiffText {
    QString text;
    std::vector<DiffRowKind> kinds;
    void add(DiffRowKind kind, const QString& line);
};

// The change from before to after as the review shows it: the files decoded by their
// byte-order marks into lines (3 lines of context), whatever their encoding and breaks.
// A change of line breaks or encoding alone is said in a note.
DiffText UnifiedDiffText(std::string_view before, std::string_view after);

// The same side by side: removed lines on the left, added ones on the right, a
// filler line where one side has fewer, so that rows line up.
struct SideBySideDiffText {
    DiffText left, right;
};
SideBySideDiffText SideBySideDiff(std::string_view before, std::string_view after);

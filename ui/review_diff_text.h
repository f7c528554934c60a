#pragma once

#include "core/encoding_choice.h"
#include "diff/accepted_changes.h"
#include "diff/changed_characters.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// What one shown line of a diff is, for its colour.
enum class DiffRowKind : char { Context, Removed, Added, Hunk, Filler, Note };

// One side of a shown row: its text, decoded and without its break, and the number of its
// line in its file (from 1; 0 for a row that has none, such as a filler).
struct DiffSide {
    DiffRowKind kind = DiffRowKind::Filler;
    QString text;
    std::size_t line = 0;
};

// One shown row. Unified: a removed row has its before side, an added row its after side,
// a context or hunk row both. Side by side: both sides of the row.
struct DiffRow {
    DiffSide before, after;
    std::optional<std::size_t> stretch;  // the change (a ChangeStretches block) whose first row this is
    // The row whose text this one's changed characters are measured against: the other
    // side of a side-by-side row, the paired added or removed row of a unified one.
    std::optional<std::size_t> pair;
};

// A file's diff as the review shows it, both ways, with 3 lines of context.
struct ReviewDiff {
    std::vector<DiffRow> unified, sideBySide;
    std::size_t stretches = 0;
};

// A line longer than this is shown as this many characters from a little before its first
// change, between ellipses, so that a huge line costs what a screen of it does.
inline constexpr qsizetype kShownLineUnits = 10000;
// How many columns a tab takes to the next stop.
inline constexpr qsizetype kTabColumns = 8;

// How a file's two versions are cut into changes: each in the units of its encoding, known
// by its mark or else by how the run read it under the task's encoding choice.
ChangeStretches ReviewStretches(std::string_view before, std::string_view after, const EncodingChoice& encoding);

// The review's rows for a file. Lines are decoded as the run read them (a byte-order mark,
// else the task's encoding choice: a legacy encoding shows its own letters). A change of a
// line's break alone shows the breaks as symbols; a file whose changes are all of that kind
// (breaks, the final break or the encoding) is said in one note.
ReviewDiff MakeReviewDiff(std::string_view before, std::string_view after, const EncodingChoice& encoding = {});

// A unified row's text as shown: "-", "+" or " " then the line; a hunk's header or a note as is.
QString UnifiedRowText(const DiffRow& row);
// The kind a unified row is coloured by.
DiffRowKind UnifiedRowKind(const DiffRow& row);

// The changed characters of a shown text measured against its pair's: changedBefore marks the
// before side's characters, else the after side's.
std::vector<UnitRange> MarkedRanges(const QString& text, const QString& pair, bool changedBefore);

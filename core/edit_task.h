#pragma once

#include "core/encoding_choice.h"
#include "core/match_options.h"

#include <string>
#include <vector>

// Every setting of one run or preview, grouped by the window page it comes from.
// Defaults are the window's start values. Folder paths are native strings; every
// text the edits match is UTF-16.

enum class TaskKind { None = 0, Replace = 1, Insert = 2 };
enum class ReplaceKind { Word = 0, Line = 1, Text = 2 };

enum class WordMode { WordsInLine, ContentBetween, LengthInLine, WordModeNone };
enum class LineMode { LinesByContent, LinesByPosition, LineModeNone };
enum class TextMode { ReplaceTextMode, ReplaceRangeMode };
enum class InsertMode { InsertAtWord, InsertAtPosition };

// The choice lists, in the order of their items.
enum class LengthDirection { FromHead, FromEnd };
enum class LineRule { ReplaceIncluding, KeepIncluding };
enum class LineJoin { Or, And };
enum class LineFrom { Top, Bottom };
enum class InsertFrom { LineHead, LineEnd, FileTop, FileBottom };

// The number spinners' range.
constexpr int kMinNumber = 1;
constexpr int kMaxNumber = 32000;

struct WordSettings {
    ::WordMode WordMode = ::WordMode::WordsInLine;
    std::u16string OldWord1, NewWord1, OldWord2, NewWord2;
    std::u16string BetweenFirst, BetweenSecond, BetweenNewWord;
    bool ReplaceDelimiters = false;
    ::LengthDirection LengthDirection = ::LengthDirection::FromHead;
    int LengthBegin = 1;
    int LengthCount = 1;
    std::u16string LengthNewWord;
    bool ReduceSpaces = false;
    bool RemoveLeadingControls = false;

    bool operator==(const WordSettings&) const = default;
};

struct LineSettings {
    ::LineMode LineMode = ::LineMode::LinesByContent;
    ::LineRule LineRule = ::LineRule::ReplaceIncluding;
    std::u16string LineTerm1;
    ::LineJoin LineJoin = ::LineJoin::Or;
    std::u16string LineTerm2;
    std::u16string LineReplacement;
    ::LineFrom LineFrom = ::LineFrom::Top;
    int LineBegin = 1;
    int LineCount = 1;
    std::vector<std::u16string> LineNewText;
    bool RemoveEmptyLines = false;
    bool SqueezeEmptyLines = false;

    bool operator==(const LineSettings&) const = default;
};

struct TextSettings {
    ::TextMode TextMode = ::TextMode::ReplaceTextMode;
    std::vector<std::u16string> OldText;
    std::u16string RangeFrom, RangeTo;
    bool RemoveRangeEnds = false;
    std::vector<std::u16string> NewText;

    bool operator==(const TextSettings&) const = default;
};

struct InsertSettings {
    ::InsertMode InsertMode = ::InsertMode::InsertAtWord;
    std::u16string AnchorWord;
    bool InsertBefore = true;
    ::InsertFrom InsertFrom = ::InsertFrom::LineHead;
    int InsertPosition = 1;
    bool SkipEmptyLines = true;
    std::vector<std::u16string> InsertText;
    std::u16string InsertLineText;

    bool operator==(const InsertSettings&) const = default;
};

// The three ways a changed file is written.
enum class SaveForm {
    Plain,       // the system code page, CR LF after every line but a last one without a break
    Unicode,     // FF FE, then every line in UTF-16LE followed by CR LF
    KeepFormat,  // the encoding, the mark and every line's own break, as read
};

struct SaveSettings {
    bool OverwriteOriginal = true;
    bool MakeBackup = true;
    std::string BackupFolder;
    std::string ResultsFolder;
    SaveForm Form = SaveForm::KeepFormat;
    EncodingChoice Encoding;  // what files without a byte-order mark are read and written in
    bool SaveToSubfolders = true;
    bool RenameConflict = true;
};

struct RecipeStep;

struct EditTask {
    ::TaskKind TaskKind = ::TaskKind::None;
    ::ReplaceKind ReplaceKind = ::ReplaceKind::Word;
    WordSettings word;
    LineSettings line;
    TextSettings text;
    InsertSettings insert;
    SaveSettings save;
    MatchOptions match;  // for every find text of the task
    // A recipe when not empty: its enabled steps edit each file in turn, in place of this
    // task's own page; the save settings are this task's, never a step's.
    std::vector<RecipeStep> Steps;
};

struct RecipeStep {
    EditTask edit;
    bool Enabled = true;
};

inline bool IsRecipe(const EditTask& task)
{
    return !task.Steps.empty();
}

// The edits a run makes to each file, in order: a recipe's enabled steps, or the task itself.
inline std::vector<const EditTask*> EditsOf(const EditTask& task)
{
    if (!IsRecipe(task))
        return {&task};
    std::vector<const EditTask*> edits;
    for (const RecipeStep& step : task.Steps)
        if (step.Enabled)
            edits.push_back(&step.edit);
    return edits;
}

// Whether the task edits anything: a page chosen, or a recipe with an enabled step that has one.
inline bool HasEdit(const EditTask& task)
{
    for (const EditTask* edit : EditsOf(task))
        if (edit->TaskKind != ::TaskKind::None)
            return true;
    return false;
}

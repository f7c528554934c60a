#pragma once

#include "core/task_finds.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Why a run or preview does not start. Each has one exact text (RefusalText).
enum class Refusal {
    NoFiles,
    NoTask,
    InvalidResultsFolder,
    InvalidBackupFolder,
    ResultsSameAsBackup,
    NoOldWord,
    NoContentDelimiters,
    NoWordSettings,
    NoLineTerms,
    NoBothLineTerms,
    NoLineOptions,
    NoOldText,
    NoRangeTexts,
    NoRangeTo,
    NoRangeFrom,
    NoAnchorWord,
    NoInsertText,
    InvalidPattern,  // its box, position and reason: PatternRefusalText
};

std::string_view RefusalText(Refusal refusal);

// A refusal as a run tells it, with what a front end needs to show it.
struct RefusalNotice {
    RefusalNotice(Refusal refusal, std::optional<FindBoxError> pattern = std::nullopt)
        : refusal(refusal), pattern(std::move(pattern))
    {
    }
    Refusal refusal;
    std::optional<FindBoxError> pattern;  // an InvalidPattern's box, position and reason
    std::size_t step = 0;                 // in a recipe, the 1-based place of the step refused
};
// The whole text of a refusal: an InvalidPattern's names the box as the window names it,
// the position in its text and the engine's reason; a recipe's step's begins "Step 2: ".
std::string RefusalNoticeText(const RefusalNotice& notice);
// The two refusals of the Run and Preview commands themselves (the window shows them in the system box).
constexpr bool IsCommandRefusal(Refusal refusal) { return refusal == Refusal::NoFiles || refusal == Refusal::NoTask; }
// Refusals of the folder boxes: the window goes back to its Files page after them.
constexpr bool IsFolderRefusal(Refusal refusal)
{
    return refusal == Refusal::InvalidResultsFolder || refusal == Refusal::InvalidBackupFolder ||
           refusal == Refusal::ResultsSameAsBackup;
}

// The questions a run asks when a file cannot be handled; Yes stops the run.
// FailedRecord: the run's record cannot be made, so the run could not be undone; Yes
// leaves every file as it is.
enum class Question { FailedBackup, FailedSave, FailedRead, FailedRecord };
std::string_view QuestionText(Question question);
// A file left as it was because its entry could not reach the run's record.
std::string RecordFailedText(std::string_view reason);
// A file's failure to load as a run shows it: "cannot be read: " and the system's reason.
std::string CannotBeReadText(std::string_view reason);
enum class Answer { Yes, No };

// The counts a finished run reports.
struct RunSummary {
    std::size_t modified = 0;
    std::size_t unchanged = 0;  // every other row of the list: unchecked or left unchanged
    bool stopped = false;
    std::size_t failed = 0;   // rows whose file could not be read or written, or was gone
    std::size_t skipped = 0;  // rows left alone (a binary file, an encoding that would lose bytes)
    std::size_t madeWritable = 0;  // read-only originals the run wrote over, writable since
};
// "Process done. Modified: 2, Unchanged: 1", or "Process done. Modified: 1, Stopped by user";
// failed and skipped rows are named after the counts when there are any, then the
// read-only originals made writable: "Process done. Modified: 2, Unchanged: 0, Failed: 1.
// Made writable: 1".
std::string SummaryText(const RunSummary& summary);
// The status bar's text while a row is processed.
std::string ProcessingText(std::size_t row, std::size_t rowCount, std::string_view path);
// Why a row is skipped: it holds a NUL byte near its start and is no UTF-16 text.
inline constexpr const char* kBinaryFileReason = "binary file";
// A preview that changed nothing.
std::string NoChangeText(std::string_view path);

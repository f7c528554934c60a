#pragma once

#include "core/replacement_places.h"
#include "diff/spool.h"
#include "filelist/row_status.h"
#include "platform/file_system.h"
#include "run/messages.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A file that could not be handled, and the question the run asks about it.
struct FileFailure {
    Question question = Question::FailedSave;
    std::string path;    // the file that could not be read or written
    std::string reason;  // the system's words
};

// A row the run changed (or, in a dry run, would change), as much of it as the run's
// ChangeCapture asks for.
struct RowChange {
    std::string path;
    std::string output;  // where the edit was written; empty in a dry run
    std::string backup;  // the original's copy, when one was made
    // Bytes: exactly the bytes read, and the bytes written or that a run would write.
    FileBytes before;
    std::string after;
    // EditCounts and UnifiedDiff: the stretches of lines changed.
    std::optional<std::size_t> edits;
    // The matches the edit (every step of a recipe) replaced, or the places it changed.
    std::size_t replacements = 0;
    // A recipe's: those of each step in order, none for a step switched off.
    std::vector<std::optional<std::size_t>> stepReplacements;
    // Bytes: the lines of after the replacements were made on, so that a review can count
    // each changed stretch's (the changes of other captures are not placed).
    std::vector<PlacedReplacements> places;
    // UnifiedDiff: the diff from before to after, headed with the path.
    std::shared_ptr<const Spool> diff;
};

// How the run driver speaks to whoever started it. Every event has a do-nothing
// default, so a front end overrides only what it shows; tests record them all.
class RunSink {
public:
    virtual ~RunSink() = default;

    // The run or preview does not start; refusals in the order they are shown.
    virtual void refused(const std::vector<RefusalNotice>& refusals) { (void)refusals; }
    // The folder boxes as the run uses them: trimmed, and once it starts with their final separator.
    virtual void foldersUsed(const std::string& resultsFolder, const std::string& backupFolder)
    {
        (void)resultsFolder;
        (void)backupFolder;
    }
    // A full run over rowCount rows begins.
    virtual void runStarted(std::size_t rowCount) { (void)rowCount; }
    // A checked row's file is about to be loaded.
    virtual void rowStarted(std::size_t row, const std::string& path) { (void)row, (void)path; }
    // A row's status after the run has dealt with it; reason says why it failed or was skipped.
    virtual void rowFinished(std::size_t row, RowStatus status, const std::string& reason)
    {
        (void)row, (void)status, (void)reason;
    }
    // A changed row, just before its rowFinished; only when the run captures changes.
    virtual void rowChanged(std::size_t row, const RowChange& change) { (void)row, (void)change; }
    // taken of the checked rows have been dealt with.
    virtual void progress(std::size_t taken) { (void)taken; }
    // Answer Yes to stop the run.
    virtual Answer ask(const FileFailure& failure)
    {
        (void)failure;
        return Answer::Yes;
    }
    virtual void runFinished(const RunSummary& summary) { (void)summary; }

    // A preview was written to path, or the previewed file would not change.
    virtual void previewWritten(const std::string& path) { (void)path; }
    virtual void previewUnchanged(const std::string& filePath) { (void)filePath; }
    // The previewed file is not edited at all, for the reason given (a binary file).
    virtual void previewSkipped(const std::string& filePath, const std::string& reason)
    {
        (void)filePath, (void)reason;
    }
};

#include "run/run_driver.h"

#include "core/line_walk.h"
#include "run/output_files.h"
#include "run/paths.h"
#include "run/row_file_system.h"
#include "run/validate_edit_task.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace {

// Sets a flag for as long as a handler runs, on every path out of it.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

enum class LoadResult { Text, Binary, Failed };

// Reads a file for editing; a binary file is recognised before any of it is decoded.
LoadResult LoadText(FileSystem& files, const std::string& path, Document& document, std::string& reason)
{
    FileBytes bytes;
    if (IoStatus read = files.readDocument(path, bytes); !read) {
        reason = read.reason;
        return LoadResult::Failed;
    }
    if (LooksBinary(bytes.view()))
        return LoadResult::Binary;
    document = DecodeDocument(std::move(bytes));
    return LoadResult::Text;
}

// The refusals of the Run and Preview commands themselves.
std::optional<Refusal> CommandRefusal(const FileList& list, const EditTask& task)
{
    if (list.empty())
        return Refusal::NoFiles;
    if (task.TaskKind == TaskKind::None)
        return Refusal::NoTask;
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> PreviewRow(const FileList& list, std::optional<std::size_t> firstSelected)
{
    for (std::size_t row = 0; row < list.size(); ++row)
        if (list.row(row).Checked)
            return firstSelected && *firstSelected < list.size() ? *firstSelected : row;
    return std::nullopt;
}

RunDriver::RunDriver(FileSystem& files, RunSink& sink, std::function<std::string()> shortDate)
    : files_(files), sink_(sink), shortDate_(std::move(shortDate))
{
}

std::vector<Refusal> RunDriver::refusalsOf(const FileList& list, const EditTask& task, bool preview)
{
    if (std::optional<Refusal> refusal = CommandRefusal(list, task))
        return {*refusal};
    if (!preview) {
        sink_.foldersUsed(task.save.ResultsFolder, task.save.BackupFolder);
        if (std::vector<Refusal> folders = PrepareOutputFolders(files_, task.save); !folders.empty())
            return folders;
    }
    return ValidateEditTask(task);
}

RunOutcome RunDriver::run(FileList& list, const EditTask& givenTask)
{
    RunOutcome outcome;
    outcome.refused = true;
    if (busy_)
        return outcome;
    FlagGuard busy(busy_);

    EditTask task = givenTask;
    task.save = TrimmedFolders(task.save);
    if (const std::vector<Refusal> refusals = refusalsOf(list, task, false); !refusals.empty()) {
        sink_.refused(refusals);
        return outcome;
    }
    outcome.refused = false;
    stopRequested_ = false;
    {
        FlagGuard inProgress(runInProgress_);
        sink_.runStarted(list.size());
        NormaliseFolders(task.save);
        sink_.foldersUsed(task.save.ResultsFolder, task.save.BackupFolder);
        runBackupFolder_ = PrepareRunBackupFolder(files_, task.save, RunDateStamp(shortDate_()));
        std::size_t taken = 0;
        for (std::size_t row = 0; row < list.size() && !stopRequested_; ++row) {
            if (!list.row(row).Checked)
                continue;
            runRow(list, row, task, outcome);
            sink_.progress(++taken);
        }
    }
    outcome.stopped = stopRequested_;
    outcome.summary = {outcome.summary.modified, list.size() - outcome.summary.modified, stopRequested_};
    sink_.runFinished(outcome.summary);
    return outcome;
}

void RunDriver::runRow(FileList& list, std::size_t row, const EditTask& task, RunOutcome& outcome)
{
    const std::string path = list.row(row).Path;
    if (PathTooLong(path)) {
        const std::string reason = CannotBeReadText(std::strerror(ENAMETOOLONG));
        outcome.failed = true;
        finishRow(list, row, RowStatus::Failed, reason);
        askAbout({Question::FailedRead, path, reason});
        return;
    }
    // A file that is gone keeps its row as it was.
    if (!files_.fileExists(path))
        return;
    sink_.rowStarted(row, path);
    RowFileSystem rowFiles(files_, path);
    // One file too big for the memory left fails alone; its temporaries go as the stack unwinds.
    try {
        Document document;
        std::string reason;
        switch (LoadText(rowFiles, path, document, reason)) {
        case LoadResult::Failed:
            reason = CannotBeReadText(reason);
            outcome.failed = true;
            finishRow(list, row, RowStatus::Failed, reason);
            askAbout({Question::FailedRead, path, reason});
            return;
        case LoadResult::Binary: finishRow(list, row, RowStatus::Skipped, kBinaryFileReason); return;
        case LoadResult::Text: break;
        }
        const bool changed = LineWalk(document.buffer, task, *this);
        if (changed && !stopRequested_)
            writeChangedFile(rowFiles, list, row, task, document, outcome);
        else
            finishRow(list, row, RowStatus::Unchanged);
    } catch (const std::bad_alloc&) {
        const std::string reason = std::strerror(ENOMEM);
        outcome.failed = true;
        finishRow(list, row, RowStatus::Failed, reason);
        askAbout({Question::FailedSave, path, reason});
    }
}

void RunDriver::writeChangedFile(FileSystem& rowFiles, FileList& list, std::size_t row, const EditTask& task,
                                 const Document& document, RunOutcome& outcome)
{
    const std::string& path = list.row(row).Path;
    std::string target;
    if (const IoStatus placed = ResultPathFor(files_, task.save, path, target); !placed) {
        outcome.failed = true;
        finishRow(list, row, RowStatus::Failed, placed.reason);
        askAbout({Question::FailedSave, path, placed.reason});
        return;
    }
    if (task.save.OverwriteOriginal && task.save.MakeBackup) {
        if (const IoStatus backup = BackupOriginal(files_, runBackupFolder_, path); !backup) {
            outcome.failed = true;
            askAbout({Question::FailedBackup, path, backup.reason});
            if (stopRequested_) {
                finishRow(list, row, RowStatus::Failed, backup.reason);
                return;
            }
        }
    }
    if (const IoStatus saved = SaveDocument(rowFiles, target, document, SaveFormOf(task.save)); !saved) {
        outcome.failed = true;
        finishRow(list, row, RowStatus::Failed, saved.reason);
        askAbout({Question::FailedSave, target, saved.reason});
        return;
    }
    ++outcome.summary.modified;
    finishRow(list, row, RowStatus::Changed);
}

PreviewOutcome RunDriver::preview(const FileList& list, std::optional<std::size_t> firstSelected,
                                  const EditTask& task)
{
    PreviewOutcome outcome;
    outcome.refused = true;
    // The command refuses an empty list or no task even while a run goes on (Run is disabled then).
    if (std::optional<Refusal> refusal = CommandRefusal(list, task)) {
        sink_.refused({*refusal});
        return outcome;
    }
    if (busy_)
        return outcome;
    FlagGuard busy(busy_);
    if (const std::vector<Refusal> refusals = refusalsOf(list, task, true); !refusals.empty()) {
        sink_.refused(refusals);
        return outcome;
    }
    outcome.refused = false;
    stopRequested_ = false;

    const std::optional<std::size_t> row = PreviewRow(list, firstSelected);
    if (!row || !files_.fileExists(list.row(*row).Path))
        return outcome;
    const std::string path = list.row(*row).Path;
    RowFileSystem rowFiles(files_, path);
    Document document;
    std::string reason;
    switch (LoadText(rowFiles, path, document, reason)) {
    case LoadResult::Failed:
        outcome.failed = true;
        askAbout({Question::FailedRead, path, CannotBeReadText(reason)});
        return outcome;
    case LoadResult::Binary: sink_.previewSkipped(path, kBinaryFileReason); return outcome;
    case LoadResult::Text: break;
    }
    if (!LineWalk(document.buffer, task, *this)) {
        sink_.previewUnchanged(path);
        return outcome;
    }
    const std::optional<std::string> previewPath = PreviewPathFor(
        path, [this](const std::string& candidate) { return files_.fileExists(candidate) || files_.isLink(candidate); });
    if (!previewPath) {
        outcome.failed = true;
        askAbout({Question::FailedSave, path, "no free preview name"});
        return outcome;
    }
    if (const IoStatus saved = SaveDocument(rowFiles, *previewPath, document, SaveFormOf(task.save)); !saved) {
        outcome.failed = true;
        askAbout({Question::FailedSave, *previewPath, saved.reason});
        return outcome;
    }
    previewFiles_.push_back(*previewPath);
    outcome.previewPath = previewPath;
    sink_.previewWritten(*previewPath);
    return outcome;
}

void RunDriver::finishRow(FileList& list, std::size_t row, RowStatus status, const std::string& reason)
{
    list.setStatus(row, status, reason);
    sink_.rowFinished(row, status, reason);
}

void RunDriver::askAbout(FileFailure failure)
{
    if (sink_.ask(failure) == Answer::Yes)
        stopRequested_ = true;
}

void RunDriver::DeletePreviewFiles()
{
    for (const std::string& path : previewFiles_)
        if (files_.fileExists(path))
            files_.deleteFile(path);
}

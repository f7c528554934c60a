#include "run/run_driver.h"

#include "run/document_io.h"
#include "run/output_files.h"
#include "run/paths.h"
#include "run/validate_edit_task.h"

namespace {

constexpr const char* kFailedBackupQuestion = "Failed Backup,do you want to stop editing?";
constexpr const char* kFailedSaveQuestion = "Failed Save Result,do you want to stop editing?";

// Clears a flag when the handler returns, on every path.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

std::string Summary(int modified, std::size_t rowCount, bool stopped)
{
    std::string text = "Process done. Modified: " + std::to_string(modified);
    if (stopped)
        return text + ", Stopped by user";
    return text + ", Unchanged: " + std::to_string(static_cast<long long>(rowCount) - modified);
}

}  // namespace

RunDriver::RunDriver(FileSystem& files, RunFrontEnd& frontEnd, std::function<std::string()> shortDate)
    : files_(files), frontEnd_(frontEnd), shortDate_(std::move(shortDate))
{
}

RunOutcome RunDriver::runChecked(FileList& list, EditTask task, bool preview)
{
    RunOutcome outcome;
    outcome.refused = true;
    if (list.empty())
        frontEnd_.inform(kNoFilesMessage);
    else if (task.TaskKind == TaskKind::None)
        frontEnd_.inform(kNoTaskMessage);
    else
        return run(list, std::move(task), preview);
    return outcome;
}

RunOutcome RunDriver::run(FileList& list, EditTask task, bool preview)
{
    RunOutcome outcome;
    outcome.refused = true;
    if (busy_)
        return outcome;
    FlagGuard busy(busy_);

    const Validation validation = ValidateEditTask(task, preview, list.size(), files_);
    if (!preview && !list.empty())
        frontEnd_.foldersChanged(task.save.ResultsFolder, task.save.BackupFolder);
    for (const std::string& message : validation.messages)
        frontEnd_.inform(message);
    if (validation.folderCheckFailed)
        frontEnd_.folderCheckFailed();
    if (!validation.ok())
        return outcome;
    outcome.refused = false;

    stopRequested_ = false;
    if (preview) {
        runRows(list, task, true, outcome);
    } else {
        const std::size_t rowCount = list.size();
        FlagGuard inProgress(runInProgress_);
        frontEnd_.runStarted(rowCount);
        NormaliseFolders(task.save);
        frontEnd_.foldersChanged(task.save.ResultsFolder, task.save.BackupFolder);
        runBackupFolder_ = PrepareRunBackupFolder(files_, task.save, RunDateStamp(shortDate_()));
        runRows(list, task, false, outcome);
        runInProgress_ = false;
        frontEnd_.runFinished();
        frontEnd_.setStatusText(Summary(outcome.ModifiedCount, list.size(), stopRequested_));
    }
    outcome.stopped = stopRequested_;
    return outcome;
}

void RunDriver::runRows(FileList& list, const EditTask& task, bool preview, RunOutcome& outcome)
{
    std::size_t taken = 0;
    for (std::size_t row = 0; row < list.size(); ++row) {
        if (!list.row(row).Checked)
            continue;
        if ((preview && taken > 0) || stopRequested_)
            break;
        ++taken;

        std::string path = list.row(row).Path;
        if (preview && list.firstSelected() < list.size())
            path = list.row(list.firstSelected()).Path;

        if (files_.fileExists(path)) {
            if (!preview)
                frontEnd_.setStatusText("Processing " + std::to_string(row) + "/" + std::to_string(list.size()) +
                                        "," + path);
            LineBuffer buffer;
            if (const IoStatus loaded = LoadLineBuffer(files_, path, buffer); !loaded) {
                failFile(path, loaded.reason, kFailedSaveQuestion, outcome);
            } else {
                const bool changed = LineWalk(buffer, task, *this);
                if (preview) {
                    finishPreview(path, task, buffer, changed, outcome);
                    return;
                }
                if (changed && !stopRequested_)
                    writeChangedFile(list, row, path, task, buffer, outcome);
                else
                    setRowStatus(list, row, kStatusUnchanged);
            }
        }
        if (!preview)
            frontEnd_.setProgress(taken);
    }
}

void RunDriver::writeChangedFile(FileList& list, std::size_t row, const std::string& path, const EditTask& task,
                                 const LineBuffer& buffer, RunOutcome& outcome)
{
    const std::string target = ResultPathFor(files_, task.save, path);
    if (task.save.OverwriteOriginal && task.save.MakeBackup) {
        if (const IoStatus backup = BackupOriginal(files_, runBackupFolder_, path); !backup) {
            failFile(path, backup.reason, kFailedBackupQuestion, outcome);
            if (stopRequested_) {
                setRowStatus(list, row, kStatusUnchanged);
                return;
            }
        }
    }
    if (const IoStatus saved = SaveLineBuffer(files_, target, buffer, task.save.SaveUnicode); !saved) {
        failFile(target, saved.reason, kFailedSaveQuestion, outcome);
        return;
    }
    ++outcome.ModifiedCount;
    setRowStatus(list, row, kStatusChanged);
}

void RunDriver::finishPreview(const std::string& path, const EditTask& task, const LineBuffer& buffer, bool changed,
                              RunOutcome& outcome)
{
    if (!changed) {
        frontEnd_.previewUnchanged("No change for: " + path);
        return;
    }
    const std::string previewPath =
        PreviewPathFor(path, [this](const std::string& candidate) { return files_.fileExists(candidate); });
    if (const IoStatus saved = SaveLineBuffer(files_, previewPath, buffer, task.save.SaveUnicode); !saved) {
        failFile(previewPath, saved.reason, kFailedSaveQuestion, outcome);
        return;
    }
    previewFiles_.push_back(previewPath);
    frontEnd_.openPreview(previewPath);
}

void RunDriver::setRowStatus(FileList& list, std::size_t row, const char* status)
{
    list.setStatus(row, status);
    frontEnd_.rowStatusChanged(row);
}

void RunDriver::failFile(const std::string& path, const std::string& reason, const char* question,
                         RunOutcome& outcome)
{
    outcome.ioFailed = true;
    frontEnd_.reportFailure(path, reason);
    if (frontEnd_.ask(question))
        stopRequested_ = true;
}

void RunDriver::DeletePreviewFiles()
{
    for (const std::string& path : previewFiles_)
        if (files_.fileExists(path))
            files_.deleteFile(path);
}

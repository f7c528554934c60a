#include "run/run_driver.h"

#include "core/task_finds.h"
#include "run/output_files.h"
#include "run/parallel_rows.h"
#include "run/row_job.h"
#include "platform/paths.h"
#include "records/run_record.h"
#include "run/validate_edit_task.h"

namespace {

// Sets a flag for as long as a handler runs, on every path out of it.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag rather than restoring its old value, so a flag that is already set must not
    // be guarded again.
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace

std::optional<Refusal> CommandRefusal(const FileList& list, const EditTask& task)
{
    if (list.empty())
        return Refusal::NoFiles;
    if (!HasEdit(task))  // a recipe's steps count, none of them switched on
        return Refusal::NoTask;
    return std::nullopt;
}

// The checked rows only decide whether there is a preview at all; a selected row wins even when it
// is itself unchecked. With only row 3 checked and row 1 selected, the answer is 1.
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

// A preview (no writes given) makes no folders; a dry run only checks them.
std::vector<RefusalNotice> RunDriver::refusalsOf(const FileList& list, const EditTask& task,
                                                 std::optional<RunWrites> writes)
{
    if (std::optional<Refusal> refusal = CommandRefusal(list, task))
        return {*refusal};
    if (writes) {
        sink_.foldersUsed(task.save.ResultsFolder, task.save.BackupFolder);
        const std::vector<Refusal> folders = *writes == RunWrites::Nothing ? OutputFolderRefusals(files_, task.save)
                                                                           : PrepareOutputFolders(files_, task.save);
        if (!folders.empty())
            return {folders.begin(), folders.end()};
    }
    return RefusalNoticesOf(task);
}

RunOutcome RunDriver::run(const FileList& list, const EditTask& givenTask, RunOptions options)
{
    RunOutcome outcome;
    outcome.refused = true;
    if (busy_)
        return outcome;
    FlagGuard busy(busy_);
    options_ = options;
    const bool dryRun = options.writes == RunWrites::Nothing;

    EditTask task = givenTask;
    task.save = TrimmedFolders(task.save);
    if (const std::vector<RefusalNotice> refusals = refusalsOf(list, task, options.writes); !refusals.empty()) {
        sink_.refused(refusals);
        return outcome;
    }
    stopRequested_ = false;
    RunRecorder* recorder = dryRun ? nullptr : recorder_;
    // The record is made before anything is written: a run it could not record could not
    // be undone, which the user hears of before a file is touched.
    if (recorder) {
        if (const IoStatus started = recorder->startRecord(); !started) {
            if (sink_.ask({Question::FailedRecord, recorder->folder(), started.reason}) == Answer::Yes)
                return outcome;
            recorder = nullptr;
        }
    }
    outcome.refused = false;
    {
        FlagGuard inProgress(runInProgress_);
        sink_.runStarted(list.size());
        NormaliseFolders(task.save);
        sink_.foldersUsed(task.save.ResultsFolder, task.save.BackupFolder);
        runBackupFolder_ = dryRun ? std::string() : PrepareRunBackupFolder(files_, task.save, RunDateStamp(shortDate_()));
        // Validated above, so every find text compiles.
        const auto finds = CompileTaskFinds(task);
        runFinds_ = std::get_if<CompiledTaskFinds>(&finds);
        runRows(list, task, outcome, recorder);
        runFinds_ = nullptr;
        if (recorder)
            recorder->runFinished();
    }
    outcome.stopped = stopRequested_;
    // A failed or skipped row was neither changed nor left unchanged as asked.
    RunSummary& summary = outcome.summary;
    summary.unchanged = list.size() - summary.modified - summary.failed - summary.skipped;
    summary.stopped = stopRequested_;
    sink_.runFinished(outcome.summary);
    return outcome;
}

namespace {

// The rows of a run of one file after another: the driver's own thread handles
// events between lines, and questions are asked as they come, unless the run is held.
class InlineGate final : public RowGate {
public:
    InlineGate(FileSystem& files, RunSink& sink, RunHold& hold, const std::atomic<bool>& stopped, std::size_t row,
               const std::string& path, const std::function<void()>& stop)
        : files_(files), sink_(sink), hold_(hold), pass_(hold), stopped_(stopped), row_(row), path_(path), stop_(stop)
    {
    }

    void started() override { sink_.rowStarted(row_, path_); }
    NameTaken beginNaming() override
    {
        return [this](const std::string& path) { return files_.fileExists(path); };
    }
    void reserve(const std::string&) override {}
    void endNaming() override {}
    Answer ask(const FileFailure& failure) override
    {
        pass_.leave();
        // The front end is asking whether to stop; a Yes there leaves nothing to ask.
        hold_.waitWhileHeld(stopped_);
        if (stopped_)
            return Answer::Yes;
        const Answer answer = sink_.ask(failure);
        if (answer == Answer::Yes)
            stop_();
        return answer;
    }
    bool mayWrite() override
    {
        while (!stopped_ && !pass_.tryPass())
            hold_.waitWhileHeld(stopped_);
        return !stopped_;
    }

private:
    FileSystem& files_;
    RunSink& sink_;
    RunHold& hold_;
    HoldPass pass_;
    const std::atomic<bool>& stopped_;
    std::size_t row_;
    const std::string& path_;
    const std::function<void()>& stop_;
};

// The one row of a preview: no statuses and no names to wait for; a walk past the
// matcher's limits is told as the reason the file is not previewed.
class PreviewGate final : public RowGate {
public:
    PreviewGate(RunSink& sink, const std::atomic<bool>& stopped, std::function<void()> stop)
        : sink_(sink), stopped_(stopped), stop_(std::move(stop))
    {
    }
    NameTaken beginNaming() override { return {}; }
    void reserve(const std::string&) override {}
    void endNaming() override {}
    Answer ask(const FileFailure& failure) override
    {
        const Answer answer = sink_.ask(failure);
        if (answer == Answer::Yes)
            stop_();
        return answer;
    }
    Answer walkFailed(const FileFailure& failure) override
    {
        sink_.previewSkipped(failure.path, failure.reason);
        return Answer::No;
    }
    bool mayWrite() override { return !stopped_; }

private:
    RunSink& sink_;
    const std::atomic<bool>& stopped_;
    std::function<void()> stop_;
};

}  // namespace

void RunDriver::runRows(const FileList& list, const EditTask& task, RunOutcome& outcome, RunRecorder* recorder)
{
    std::vector<std::size_t> rows;
    std::vector<std::string> paths;
    for (std::size_t row = 0; row < list.size(); ++row) {
        if (list.row(row).Checked) {
            rows.push_back(row);
            paths.push_back(list.row(row).Path);
        }
    }
    if (recorder)
        recorder->runStarted();
    std::size_t taken = 0;
    const auto finished = [&](std::size_t index, const RowOutcome& row) {
        if (row.kind == RowOutcome::Kind::Abandoned)
            return;
        if (row.kind == RowOutcome::Kind::Missing) {
            ++outcome.missing;
            ++outcome.summary.failed;
            outcome.failed = true;
            sink_.rowFinished(rows[index], RowStatus::Failed, kNoSuchFileReason);
        }
        if (row.kind == RowOutcome::Kind::Done) {
            outcome.failed = outcome.failed || row.status == RowStatus::Failed;
            if (row.status == RowStatus::Changed)
                ++outcome.summary.modified;
            outcome.summary.failed += row.status == RowStatus::Failed;
            outcome.summary.skipped += row.status == RowStatus::Skipped;
            outcome.summary.madeWritable += row.madeWritable;
            if (row.change)
                sink_.rowChanged(rows[index], *row.change);
            sink_.rowFinished(rows[index], row.status, row.reason);
        }
        sink_.progress(++taken);
    };
    const std::size_t jobs = std::min(jobs_, rows.size());
    RunOptions options = options_;
    options.search.threads = rows.empty() ? 1 : std::max<std::size_t>(jobs_ / rows.size(), 1);
    const RowContext context{files_,  task,     runBackupFolder_, runFinds_,
                             options, recorder, expectedContent_.empty() ? nullptr : &expectedContent_,
                             approvedBytes_.empty() ? nullptr : &approvedBytes_};
    // One folder handle serves every row of its folder for the run.
    const std::shared_ptr<void> foldersOpen = files_.keepFoldersOpen();
    if (jobs <= 1) {
        const std::function<void()> stop = [this] { requestStop(); };
        for (std::size_t index = 0; index < rows.size(); ++index) {
            hold_.waitWhileHeld(stopRequested_);
            if (stopRequested_)
                break;
            InlineGate gate(files_, sink_, hold_, stopRequested_, rows[index], paths[index], stop);
            finished(index, ProcessRow(context, index, paths[index], *this, gate));
        }
        return;
    }
    RunRowsInParallel(context, paths, jobs, stopRequested_, hold_,
                      {[&](std::size_t index) { sink_.rowStarted(rows[index], paths[index]); },
                       [&](std::size_t, const FileFailure& failure) { return sink_.ask(failure); }, finished});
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
    if (const std::vector<RefusalNotice> refusals = refusalsOf(list, task, std::nullopt); !refusals.empty()) {
        sink_.refused(refusals);
        return outcome;
    }
    outcome.refused = false;
    stopRequested_ = false;

    const std::optional<std::size_t> row = PreviewRow(list, firstSelected);
    if (!row)
        return outcome;
    const std::string path = list.row(*row).Path;
    // Validated above, so every find text compiles.
    const auto finds = CompileTaskFinds(task);
    const std::string noBackupFolder;
    const RowContext context{files_, task, noBackupFolder, std::get_if<CompiledTaskFinds>(&finds),
                             {RunWrites::Preview, ChangeCapture::None}, nullptr, nullptr, nullptr};
    PreviewGate gate(sink_, stopRequested_, [this] { requestStop(); });
    const RowOutcome previewed = ProcessRow(context, *row, path, *this, gate);
    if (previewed.kind != RowOutcome::Kind::Done)
        return outcome;
    switch (previewed.status) {
    case RowStatus::Skipped: sink_.previewSkipped(path, previewed.reason); break;
    case RowStatus::Failed: outcome.failed = true; break;
    case RowStatus::Changed:
        previewFiles_.push_back(previewed.output);
        outcome.previewPath = previewed.output;
        sink_.previewWritten(previewed.output);
        break;
    default: sink_.previewUnchanged(path); break;
    }
    return outcome;
}

void RunDriver::DeletePreviewFiles()
{
    // The paths stay in previewFiles_, and a name freed and used again is in there twice; the
    // existence test skips those already gone.
    for (const std::string& path : previewFiles_)
        if (files_.fileExists(path))
            files_.deleteFile(path);
}

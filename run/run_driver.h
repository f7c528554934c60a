#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/walk_state.h"
#include "filelist/file_list.h"
#include "platform/file_system.h"
#include "document/document_io.h"
#include "run/approved_change.h"
#include "run/run_hold.h"
#include "run/run_options.h"
#include "run/run_sink.h"

#include <atomic>
#include <map>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct CompiledTaskFinds;
class RunRecorder;

// How a run ended, for front ends that report it (the command line's exit code).
struct RunOutcome {
    bool refused = false;  // a check refused it, or it was asked for while the driver was busy
    bool stopped = false;  // the user stopped it, or answered Yes to a failure question
    bool failed = false;   // a file could not be read or written
    std::size_t missing = 0;  // rows whose file was gone, counted neither changed nor unchanged
    RunSummary summary;
};

// How a preview ended.
struct PreviewOutcome {
    bool refused = false;
    bool failed = false;
    std::optional<std::string> previewPath;  // the preview file written, if any
};

// The refusals of the Run and Preview commands themselves, told even while the driver is busy.
std::optional<Refusal> CommandRefusal(const FileList& list, const EditTask& task);

// The row a preview shows: the first selected row, or else the first checked
// one; none while no row is checked.
std::optional<std::size_t> PreviewRow(const FileList& list, std::optional<std::size_t> firstSelected);

// Carries out runs and previews over a file list: checks the task, walks every
// checked file through the edit, writes results, backups and previews, and tells
// the sink what happens. One per window; it keeps the preview files.
class RunDriver final : private WalkHost {
public:
    // shortDate gives today's date in the user's short format (it names backup folders).
    RunDriver(FileSystem& files, RunSink& sink, std::function<std::string()> shortDate);

    // Edits every checked row's file and tells each row's status to the sink (StatusKeepingSink
    // sets them in a list); options say whether it writes
    // (a dry run loads and walks every checked row exactly as a run does and sets the statuses a
    // run would give, but writes no result, backup, folder, preview or record) and what it hands
    // on of each changed row. Refused, with no event, while a run or a preview is being processed.
    RunOutcome run(const FileList& list, const EditTask& task, RunOptions options = {});
    // Writes the edit of one file (PreviewRow) beside it; the original is never touched.
    PreviewOutcome preview(const FileList& list, std::optional<std::size_t> firstSelected, const EditTask& task);

    // How many files a run works on at once; 1 runs them one after another on this thread.
    void setJobs(std::size_t jobs) { jobs_ = jobs; }
    // Where runs note what they write; none keeps no record.
    void setRecorder(RunRecorder* recorder) { recorder_ = recorder; }
    // Files as a review saw them (path -> XXH3-128): a file that differs when the run
    // loads it fails instead of being edited. Empty checks nothing.
    void setExpectedContent(std::map<std::string, std::string> expected) { expectedContent_ = std::move(expected); }
    // Files a review approved only some changes of (path -> the bytes to write and their
    // replacements): a run writes those bytes instead of walking the file. Each needs its
    // expected content too, since the bytes suit the file only as the review saw it. Empty
    // walks every file.
    void setApprovedBytes(std::map<std::string, ApprovedChange> approved) { approvedBytes_ = std::move(approved); }
    std::size_t jobs() const { return jobs_; }

    // Holds the run while the front end asks whether to stop it (RunHold): Yes is requestStop
    // before the guard goes, No only lets it go. Taken from any thread, it never waits.
    RunHold::Guard hold() { return hold_.take(); }
    // The run is held and nothing is written until the hold goes.
    bool still() const { return hold_.still(); }
    // The answer Yes to Stop or Exit.
    void requestStop() { stopRequested_ = true; }
    bool StopRequested() const override { return stopRequested_; }
    bool RunInProgress() const { return runInProgress_; }
    // A run or a preview is being processed.
    bool busy() const { return busy_; }

    const std::vector<std::string>& PreviewFiles() const { return previewFiles_; }
    // Deletes every preview file written so far that still exists.
    void DeletePreviewFiles();

private:
    // The walk runs on a thread of its own, never the window's: it has no events to handle.
    void Yield() override {}

    // The refusals of a task before anything is written; folders are made for a run.
    std::vector<RefusalNotice> refusalsOf(const FileList& list, const EditTask& task, std::optional<RunWrites> writes);
    void runRows(const FileList& list, const EditTask& task, RunOutcome& outcome, RunRecorder* recorder);

    FileSystem& files_;
    RunSink& sink_;
    std::function<std::string()> shortDate_;
    std::string runBackupFolder_;
    const CompiledTaskFinds* runFinds_ = nullptr;  // the run's find texts, compiled once for all its files
    std::vector<std::string> previewFiles_;
    bool runInProgress_ = false;
    bool busy_ = false;
    std::atomic<bool> stopRequested_ = false;
    RunHold hold_;
    std::size_t jobs_ = 1;
    RunOptions options_;  // of the run being processed
    RunRecorder* recorder_ = nullptr;
    std::map<std::string, std::string> expectedContent_;
    std::map<std::string, ApprovedChange> approvedBytes_;
};

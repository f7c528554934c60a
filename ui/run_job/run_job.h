#pragma once

#include "core/edit_task.h"
#include "filelist/file_list.h"
#include "records/run_record.h"
#include "run/run_driver.h"
#include "run/run_report.h"
#include "ui/review_window.h"
#include "ui/run_job/change_tap.h"
#include "ui/run_job/queued_sink.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// What the window hears of a job besides the driver's events; each comes on the window's thread.
struct RunJobEnds {
    // A run has ended and lastRun() holds it.
    std::function<void()> reported;
    // A review's dry run has ended; changed: the files it would change, in list order.
    std::function<void(const RunOutcome& outcome, std::vector<ReviewedFile> changed)> reviewed;
    // A job has ended and its thread is gone; failure: what an unexpected error said, or empty.
    std::function<void(const std::string& failure)> ended;
    // A stopped run has ended, before reported: the checked rows it never finished, in list order.
    std::function<void(const std::vector<std::size_t>& rows)> notReached;
};

// The last run, as its report tells it: its task, the rows as they ended and its summary.
struct LastRun {
    EditTask task;
    FileList rows;
    RunSummary summary;
    RunReportData seen;
};

// A run, a review's dry run or a preview, worked on the driver's own thread over a copy of
// the list, so that the window's thread only shows what it reports. It owns the driver, the
// thread, the sinks that carry the driver's events to the window, and what the last run and
// the last review leave behind. Every call into the driver is made here.
class RunJob {
public:
    // shown: the list as the window shows it, with the statuses the runs report.
    // window: where the driver's events end up, on the window's thread.
    RunJob(FileSystem& files, std::function<std::string()> shortDate, const FileList& shown, RunSink& window,
           RunJobEnds ends);
    ~RunJob();
    RunJob(const RunJob&) = delete;
    RunJob& operator=(const RunJob&) = delete;

    // A job is being worked on; its thread lives a little longer than its events on both sides.
    bool busy() const { return thread_.joinable(); }
    // The job in progress is a run or a review, not a preview.
    bool isRun() const { return busy() && !isPreview_; }
    // The task of the job in progress, else of the last one.
    const EditTask& task() const { return task_; }

    // rows: the list as the run takes it; runsFolder: where its record goes, none when empty.
    void startRun(FileList rows, const EditTask& task, const std::string& runsFolder);
    void startReview(FileList rows, const EditTask& task);
    // Runs the last review's task over the approved files of those it showed, each only
    // while it still holds what the review showed; a file with changes skipped gets the
    // bytes of its accepted changes alone.
    void startApproved(FileList rows, const std::vector<ReviewedFile>& shown, const ReviewApproval& approved,
                       const std::string& runsFolder);
    void startPreview(FileList rows, std::optional<std::size_t> firstSelected, const EditTask& task);

    // While a stop is asked about: see RunDriver::hold.
    RunHold::Guard hold();
    void requestStop();
    bool stopRequested() const { return driver_.StopRequested(); }
    // The job is held, and nothing is written until the hold goes.
    bool still() const { return driver_.still(); }
    // Stops the job and waits for the files in flight; no event of it is shown after.
    void endNow();
    void deletePreviewFiles();
    // Every preview file written so far (some may be gone since).
    std::vector<std::string> previewFiles() const { return driver_.PreviewFiles(); }
    void setJobs(std::size_t jobs);
    std::size_t jobs() const;

    const std::optional<LastRun>& lastRun() const { return lastRun_; }
    const EditTask& reviewTask() const { return reviewTask_; }

private:
    enum class Kind { Run, DryRun, Preview };
    // Every mode the driver has for a job, given as a whole before each so none outlives it.
    struct DriverModes {
        ChangeCapture captures = ChangeCapture::None;
        RunRecorder* recorder = nullptr;
        std::map<std::string, std::string> expectedContent;
        std::map<std::string, ApprovedChange> approvedBytes;
    };
    struct Order {
        Kind kind = Kind::Run;
        FileList rows;
        EditTask task;
        std::optional<std::size_t> firstSelected;
        DriverModes modes;
    };

    void start(Order order);
    void setDriverModes(DriverModes modes);
    // On the driver's thread: the job itself, and what the window hears when it is done.
    void work(Order& order);
    void jobEnded(const std::string& failure);
    RunRecorder* recorderFor(const std::string& runsFolder);

    FileSystem& files_;
    const FileList& shown_;
    RunJobEnds ends_;
    ChangeTap changeTap_;
    ReportingSink reportSink_{changeTap_};
    QueuedSink toWindow_{reportSink_};  // the driver's events, brought to the window's thread
    RunDriver driver_;
    std::thread thread_;
    bool isPreview_ = false;
    EditTask task_;
    std::unique_ptr<RunRecordFolder> recorder_;
    std::optional<LastRun> lastRun_;
    EditTask reviewTask_;
    std::vector<ReviewedFile> reviewed_;  // what the review's dry run found so far
};

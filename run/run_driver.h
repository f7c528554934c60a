#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "core/line_walk.h"
#include "filelist/file_list.h"
#include "platform/file_system.h"
#include "run/run_front_end.h"

#include <functional>
#include <string>
#include <vector>

// How a run or preview ended, for front ends that report it (the command line's exit code).
struct RunOutcome {
    bool refused = false;   // a check refused it, or it was entered while busy
    bool stopped = false;   // StopRequested was set when it ended
    bool ioFailed = false;  // a file could not be read or written
    int ModifiedCount = 0;
};

// Carries out Run and Preview over a file list: validates the task, walks every
// checked file through the edit, writes results, backups and previews, and
// reports through the front end. One per window; it keeps the preview files.
class RunDriver final : private WalkHost {
public:
    // shortDate gives today's date in the user's short format (it names backup folders).
    RunDriver(FileSystem& files, RunFrontEnd& frontEnd, std::function<std::string()> shortDate);

    // The run handler (Run, and Preview with preview set). Does nothing while a
    // run or a preview is already being processed.
    RunOutcome run(FileList& list, EditTask task, bool preview);
    // The Preview command: refuses an empty list or a task of kind None (the
    // window passes None while its Run button is disabled), then previews.
    RunOutcome preview(FileList& list, EditTask task) { return runChecked(list, std::move(task), true); }
    // The Preview command's refusals, then the run handler: how the command line
    // enters runs and previews alike.
    RunOutcome runChecked(FileList& list, EditTask task, bool preview);

    // The answer Yes to Stop, Exit or a failure question.
    void requestStop() { stopRequested_ = true; }
    bool StopRequested() const override { return stopRequested_; }
    bool RunInProgress() const { return runInProgress_; }
    // A run or a preview is being processed.
    bool busy() const { return busy_; }

    const std::vector<std::string>& PreviewFiles() const { return previewFiles_; }
    // Deletes every preview file written so far that still exists.
    void DeletePreviewFiles();

private:
    void Yield() override { frontEnd_.yield(); }

    void runRows(FileList& list, const EditTask& task, bool preview, RunOutcome& outcome);
    void writeChangedFile(FileList& list, std::size_t row, const std::string& path, const EditTask& task,
                          const LineBuffer& buffer, RunOutcome& outcome);
    void finishPreview(const std::string& path, const EditTask& task, const LineBuffer& buffer, bool changed,
                       RunOutcome& outcome);
    void setRowStatus(FileList& list, std::size_t row, const char* status);
    // Reports a file that could not be read or written and asks whether to stop.
    void failFile(const std::string& path, const std::string& reason, const char* question, RunOutcome& outcome);

    FileSystem& files_;
    RunFrontEnd& frontEnd_;
    std::function<std::string()> shortDate_;
    std::string runBackupFolder_;
    std::vector<std::string> previewFiles_;
    bool runInProgress_ = false;
    bool busy_ = false;
    bool stopRequested_ = false;
};

#pragma once

#include "run/run_sink.h"

#include <functional>
#include <string>
#include <vector>

class FileList;
class FileListModel;
class QLabel;
class QProgressBar;
class QTabWidget;
class QToolButton;
class RunJob;
class SaveOptions;
struct WindowServices;

// The parts of the main window that a run's events change; the window fills them in once
// it has built them, before any job starts.
struct RunWindowParts {
    QLabel* statusText = nullptr;
    QProgressBar* progress = nullptr;      // shown from a run's first event to its summary
    QTabWidget* pages = nullptr;           // the task pages, locked while a run goes on
    QTabWidget* replacePages = nullptr;
    QToolButton* runButton = nullptr;
    QToolButton* stopButton = nullptr;
    SaveOptions* saveOptions = nullptr;    // shows the folders a run uses
    FileList* rows = nullptr;              // the shown list, which takes the statuses the run reports
    FileListModel* listModel = nullptr;
    // The Files page, where the folder boxes are, shown; the task stays chosen.
    std::function<void()> showFilesPage;
    // Disables, or enables again, the commands that cannot act while a run goes on.
    std::function<void(bool running)> showRunning;
};

// The run driver's sink in the main window: progress, status texts, row statuses,
// questions and the locking of the window during a full run. Its events come on the
// window's thread; the job it hears of works on its own copy of the list.
class WindowFrontEnd final : public RunSink {
public:
    // job: tells the task it works, whose bad pattern a refusal names.
    WindowFrontEnd(const RunWindowParts& parts, WindowServices& services, const RunJob& job)
        : parts_(parts), services_(services), job_(job)
    {
    }

    void refused(const std::vector<RefusalNotice>& refusals) override;
    void foldersUsed(const std::string& resultsFolder, const std::string& backupFolder) override;
    void runStarted(std::size_t rowCount) override;
    void rowStarted(std::size_t row, const std::string& path) override;
    void rowFinished(std::size_t row, RowStatus status, const std::string& reason) override;
    void progress(std::size_t taken) override;
    Answer ask(const FileFailure& failure) override;
    void runFinished(const RunSummary& summary) override;
    void previewWritten(const std::string& path) override;
    void previewUnchanged(const std::string& filePath) override;
    void previewSkipped(const std::string& filePath, const std::string& reason) override;

    // Gives the window back to the user after a run, whatever ended it.
    void unlockWindow();
    // The rows a stopped run never finished say so.
    void rowsNotReached(const std::vector<std::size_t>& rows);
    // A status the window gives a row itself, as after an undo; a row past the list is passed over.
    void showRowStatus(std::size_t row, RowStatus status, const std::string& reason);

private:
    void setStatusText(const std::string& text);

    const RunWindowParts& parts_;
    WindowServices& services_;
    const RunJob& job_;
    std::size_t rowCount_ = 0;
};

#pragma once

#include "run/run_sink.h"

class TForm1;
struct WindowServices;

// The run driver's sink in the main window: progress, status texts, row statuses,
// questions and the locking of the window during a full run. Its events come on the
// window's thread; the run itself works on its own copy of the list.
class WindowFrontEnd final : public RunSink {
public:
    WindowFrontEnd(TForm1& form, WindowServices& services) : form_(form), services_(services) {}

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

private:
    void setStatusText(const std::string& text);

    TForm1& form_;
    WindowServices& services_;
    std::size_t rowCount_ = 0;
};

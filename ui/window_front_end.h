#pragma once

#include "run/run_front_end.h"

class TForm1;
struct WindowServices;

// The run driver's view of the main window: progress, status texts, row statuses,
// questions and the locking of the window during a full run.
class WindowFrontEnd final : public RunFrontEnd {
public:
    WindowFrontEnd(TForm1& form, WindowServices& services) : form_(form), services_(services) {}

    void runStarted(std::size_t rowCount) override;
    void setProgress(std::size_t position) override;
    void setStatusText(const std::string& text) override;
    void rowStatusChanged(std::size_t row) override;
    void runFinished() override;
    void foldersChanged(const std::string& resultsFolder, const std::string& backupFolder) override;
    void folderCheckFailed() override;
    bool ask(const std::string& question) override;
    void inform(const std::string& message) override;
    void reportFailure(const std::string& path, const std::string& reason) override;
    void openPreview(const std::string& path) override;
    void yield() override;

private:
    TForm1& form_;
    WindowServices& services_;
};

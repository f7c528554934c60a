#pragma once

#include "run/run_front_end.h"

#include <iosfwd>
#include <string>

// The command line's way of speaking to its user: results on standard output,
// messages, failures and the answers to questions on standard error.
class CliFrontEnd final : public RunFrontEnd {
public:
    CliFrontEnd(std::ostream& out, std::ostream& err, bool stopOnFailure, bool showProgress);

    void runStarted(std::size_t rowCount) override;
    void setProgress(std::size_t position) override;
    void setStatusText(const std::string& text) override { statusText_ = text; }
    void rowStatusChanged(std::size_t) override {}
    void runFinished() override;
    void foldersChanged(const std::string&, const std::string&) override {}
    void folderCheckFailed() override {}
    bool ask(const std::string& question) override;
    void inform(const std::string& message) override;
    void previewUnchanged(const std::string& message) override;
    void reportFailure(const std::string& path, const std::string& reason) override;
    void openPreview(const std::string& path) override;
    void yield() override {}

    // The status bar's text: the summary once a run has ended.
    const std::string& statusText() const { return statusText_; }

private:
    std::ostream& out_;
    std::ostream& err_;
    bool stopOnFailure_;
    bool showProgress_;
    std::size_t rowCount_ = 0;
    std::string statusText_;
};

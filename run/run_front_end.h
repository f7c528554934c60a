#pragma once

#include <cstddef>
#include <string>

// How the run driver speaks to its user. The window implements it with widgets,
// the command line with its standard streams, the tests with a recorder.
class RunFrontEnd {
public:
    virtual ~RunFrontEnd() = default;

    // A full run begins: busy cursor, Run disabled, progress 0 of rowCount shown
    // (the run is in progress while it is), both tab sets disabled, Stop enabled.
    virtual void runStarted(std::size_t rowCount) = 0;
    virtual void setProgress(std::size_t position) = 0;
    // The status bar's first panel.
    virtual void setStatusText(const std::string& text) = 0;
    // The row's status in the file list has changed.
    virtual void rowStatusChanged(std::size_t row) = 0;
    // A full run ends: normal cursor, progress hidden, tab sets enabled, Run and
    // Stop disabled, the "Files" page shown and the task choice back to none.
    virtual void runFinished() = 0;

    // The folder boxes' new texts, after trimming and after the trailing separator.
    virtual void foldersChanged(const std::string& resultsFolder, const std::string& backupFolder) = 0;
    // A folder check refused: the "Files" page, no task, Run disabled and captioned "Run".
    virtual void folderCheckFailed() = 0;

    // A Yes/No question titled "Stop Confirmation"; true for Yes.
    virtual bool ask(const std::string& question) = 0;
    // A notice titled "Information" with one OK button.
    virtual void inform(const std::string& message) = 0;
    // A preview that changed nothing: "No change for: " + path.
    virtual void previewUnchanged(const std::string& message) { inform(message); }
    // Which file could not be read or written, and the system's reason.
    virtual void reportFailure(const std::string& path, const std::string& reason) = 0;
    // Shows a written preview file in the program associated with its type.
    virtual void openPreview(const std::string& path) = 0;
    // Called before each line of each document: the window handles pending events.
    virtual void yield() = 0;
};

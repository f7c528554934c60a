#pragma once

#include "platform/file_system.h"
#include "platform/shell.h"

#include <QPointer>

class HelpBrowser;
class QWidget;

// The system's shell as the windows use it: where the system has no program for a
// file, folder or page, the user is told so in a window of the program's own, which
// shows what it can (a local page in the help browser, a file's text read-only, a
// path or address to copy). Every call then answers true: the user saw something.
class FallbackShell final : public Shell {
public:
    FallbackShell(Shell& system, FileSystem& files, QWidget* owner);

    bool open(const std::string& path) override;
    bool showInFolder(const std::string& path) override;
    bool openInTextEditor(const std::string& path) override;
    bool openForViewing(const std::string& path) override;
    bool textEditorIsNotepad() const override { return system_.textEditorIsNotepad(); }

private:
    void showFile(const std::string& path);
    void showPathOnly(const std::string& path, const char* note);
    void showPage(const std::string& address);

    Shell& system_;
    FileSystem& files_;
    QWidget* owner_;
    QPointer<HelpBrowser> help_;  // reused while it is open
};

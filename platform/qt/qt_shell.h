#pragma once

#include "platform/shell.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Whether the desktop has a program that would show the address; asked before
// opening, since the desktop's opener reports success even when it finds none.
using ProgramFinder = std::function<bool(const QUrl&)>;

// Opens files and folders through the desktop. Every path is passed as one
// argument of its own, never through a command interpreter.
class QtShell final : public Shell {
public:
    explicit QtShell(ProgramFinder hasProgramFor = DesktopHasProgramFor);

    // A "file:///", "http://" or "https://" address is opened as it is; anything else is a local path.
    bool open(const std::string& path) override;
    bool showInFolder(const std::string& path) override;
    bool openInTextEditor(const std::string& path) override;
    bool openForViewing(const std::string& path) override;
    bool textEditorIsNotepad() const override;

    // The freedesktop answer: a default program for the address's type (or a type it
    // derives from), or a web browser for the opener to fall back on.
    static bool DesktopHasProgramFor(const QUrl& address);

private:
    bool openUrl(const QUrl& address);

    ProgramFinder hasProgramFor_;
};

// Whether opening the file with its associated program would run it (a program,
// a script, a shortcut) rather than show its text.
bool RunsWhenOpened(const std::string& path);

// Whether open() takes the text for an address rather than a local path.
bool IsWebOrFileAddress(const std::string& text);

// The program and arguments that a desktop entry's Exec line starts for one file:
// quoting and escapes undone, %f/%F the path, %u/%U its address, %% a percent sign,
// other field codes dropped; the path is appended when the line takes no file.
// Empty when the line names no program.
QStringList DesktopEntryCommand(const QString& execLine, const QString& path);

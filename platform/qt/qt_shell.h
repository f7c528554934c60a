#pragma once

#include "platform/shell.h"

// Opens files and folders through the desktop. Every path is passed as one
// argument of its own, never through a command interpreter.
class QtShell final : public Shell {
public:
    // A "file:///", "http://" or "https://" address is opened as it is; anything else is a local path.
    void open(const std::string& path) override;
    void showInFolder(const std::string& path) override;
    void openInTextEditor(const std::string& path) override;
    void openForViewing(const std::string& path) override;
};

// Whether opening the file with its associated program would run it (a program,
// a script, a shortcut) rather than show its text.
bool RunsWhenOpened(const std::string& path);

// Whether open() takes the text for an address rather than a local path.
bool IsWebOrFileAddress(const std::string& text);

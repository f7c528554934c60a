#pragma once

#include <string>

// Starting other programs on a file. Paths are passed as one argument each and
// never through a command interpreter; launch failures are ignored.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a file or folder with the program associated with it.
    virtual void open(const std::string& path) = 0;
    // Shows the folder that holds the file, the file selected where the file manager can.
    virtual void showInFolder(const std::string& path) = 0;
    // Opens the file in the desktop's plain-text editor.
    virtual void openInTextEditor(const std::string& path) = 0;
    // Opens a file for the user to look at: with its associated program, or in the
    // plain-text editor where that program would run the file instead of showing it.
    virtual void openForViewing(const std::string& path) = 0;
};

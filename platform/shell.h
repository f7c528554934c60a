#pragma once

#include <string>

// Starting other programs on a file. Paths are passed as one argument each and
// never through a command interpreter. Each call answers whether a program could
// be started for the path; false means nothing was shown to the user.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a file or folder with the program associated with it.
    virtual bool open(const std::string& path) = 0;
    // Shows the folder that holds the file, the file selected where the file manager can.
    virtual bool showInFolder(const std::string& path) = 0;
    // Opens the file in a plain-text editor: Notepad where there is one, else the desktop's.
    virtual bool openInTextEditor(const std::string& path) = 0;
    // Opens a file for the user to look at: with its associated program, or in the
    // plain-text editor where that program would run the file instead of showing it.
    virtual bool openForViewing(const std::string& path) = 0;
    // Whether the plain-text editor is Windows' Notepad, which the window names.
    virtual bool textEditorIsNotepad() const = 0;
};

#pragma once

#include <string>
#include <vector>

enum class MessageIcon { Information, Question, Warning, Error };

// The message windows and the open-file dialog, so that window tests answer
// them from a script instead of blocking on a modal window.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The system message box with one OK button.
    virtual void showMessage(const std::string& title, const std::string& text, MessageIcon icon) = 0;
    // The standard information dialog: title "Information", one OK button.
    virtual void inform(const std::string& text) = 0;
    // True for Yes. defaultNo makes No the button that Enter chooses.
    virtual bool askYesNo(const std::string& title, const std::string& text, MessageIcon icon,
                          bool defaultNo = false) = 0;
    // True for OK.
    virtual bool askOkCancel(const std::string& title, const std::string& text, MessageIcon icon) = 0;
    // The chosen files in the dialog's order; empty when cancelled. An empty
    // startFolder lets the system choose. filter is "Name|patterns|Name|patterns"
    // with patterns separated by ";".
    virtual std::vector<std::string> chooseFilesToOpen(const std::string& startFolder,
                                                       const std::string& filter) = 0;
    // The file to write, chosen in the save-file dialog; empty when cancelled.
    virtual std::string chooseFileToSave(const std::string& startPath, const std::string& filter)
    {
        (void)startPath, (void)filter;
        return {};
    }
    // A Yes/No question (No by default) with a "Don't ask again" box, whose state goes to dontAskAgain.
    virtual bool askYesNoOnce(const std::string& title, const std::string& text, MessageIcon icon, bool& dontAskAgain)
    {
        dontAskAgain = false;
        return askYesNo(title, text, icon, true);
    }
};

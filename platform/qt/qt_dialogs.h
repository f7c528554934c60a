#pragma once

#include "platform/dialogs.h"

// Message windows and the open-file dialog with QMessageBox and QFileDialog.
class QtDialogs final : public Dialogs {
public:
    void showMessage(const std::string& title, const std::string& text, MessageIcon icon) override;
    void inform(const std::string& text) override;
    bool askYesNo(const std::string& title, const std::string& text, MessageIcon icon, bool defaultNo) override;
    bool askOkCancel(const std::string& title, const std::string& text, MessageIcon icon) override;
    std::vector<std::string> chooseFilesToOpen(const std::string& startFolder, const std::string& filter) override;
    std::string chooseFileToSave(const std::string& startPath, const std::string& filter) override;
    bool askYesNoOnce(const std::string& title, const std::string& text, MessageIcon icon, bool& dontAskAgain) override;
};

// "Name(*.a;*.b)|*.a;*.b|..." as QFileDialog's "Name (*.a *.b);;..."; "*.*" becomes "*".
std::string QtFileDialogFilter(const std::string& filter);

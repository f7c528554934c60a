#pragma once

#include "core/edit_task.h"

#include <QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
struct WindowServices;

// The "Files" page's save options: its controls, the task's save settings they hold, the
// rules between them, and the folder boxes with the buttons that choose and open them.
class SaveOptions final : public QWidget {
public:
    // runInProgress: the folder buttons do nothing while it holds.
    SaveOptions(WindowServices& services, std::function<bool()> runInProgress);

    SaveSettings read() const;
    void showResultsFolder(const std::string& folder);
    void showBackupFolder(const std::string& folder);
    // The results folder, when it exists, is where the next session starts.
    void rememberResultsFolder();

    QCheckBox* CheckBox11 = nullptr;          // results overwrite the original files
    QCheckBox* CheckBox4 = nullptr;           // originals are backed up first; shown with CheckBox11
    QCheckBox* CheckBox7 = nullptr;           // a result does not replace a file of its name; shown without CheckBox11
    QCheckBox* CheckBoxKeepFormat = nullptr;  // "Keep format": the default save form
    QCheckBox* CheckBox10 = nullptr;          // "Unicode": results saved as Unicode, off while the format is kept
    QCheckBox* CheckBox6 = nullptr;           // results keep their subfolders; shown without CheckBox11
    QComboBox* ComboBoxEncoding = nullptr;    // files without a mark are: Automatic, UTF-8, then kNamedEncodings
    QWidget* Panel11 = nullptr;               // the backup folder's row
    QLineEdit* Edit44 = nullptr;              // the backup folder
    QToolButton* BitBtn1 = nullptr;           // chooses the backup folder
    QToolButton* SpeedButton7 = nullptr;      // opens the backup folder
    QWidget* Panel3 = nullptr;                // the results folder's row, shown without CheckBox11
    QLineEdit* Edit1 = nullptr;               // the results folder
    QToolButton* BitBtn2 = nullptr;           // chooses the results folder
    QToolButton* SpeedButton4 = nullptr;      // opens the results folder

    void CheckBox11Click();
    void CheckBoxKeepFormatClick();
    void CheckBox4Click();
    void BitBtn2Click();
    void BitBtn1Click();
    void SpeedButton4Click();
    void SpeedButton7Click();

private:
    void buildRows();
    void connectSaveOptions();
    void restoreSaveForm();
    void restoreResultsFolder();

    WindowServices& services_;
    std::function<bool()> runInProgress_;
};

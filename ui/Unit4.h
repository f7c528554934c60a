#pragma once

#include "filelist/file_list.h"
#include "filelist/folder_scan.h"
#include "platform/dialogs.h"
#include "platform/event_pump.h"
#include "platform/file_system.h"
#include "platform/folder_picker.h"
#include "platform/settings_store.h"

#include <QDialog>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QSpinBox;
class QStatusBar;
class QToolButton;
class ScanProgressDisplay;

inline constexpr const char* kLastFindFolderSetting = "LastFindfolder";
// The scan's exclusions as the last Load had them.
inline constexpr const char* kScanIncludeSetting = "ScanInclude";
inline constexpr const char* kScanExcludeSetting = "ScanExclude";
inline constexpr const char* kScanGitIgnoreSetting = "ScanGitIgnore";        // "1" or "0"
inline constexpr const char* kScanHiddenSetting = "ScanHidden";              // likewise
inline constexpr const char* kScanVcsFoldersSetting = "ScanVcsFolders";      // likewise
inline constexpr const char* kScanMaxSizeSetting = "ScanMaxSize";            // megabytes; empty: no limit

// The main window's list while a scan adds rows to its FileList behind its back.
struct ScanListView {
    std::function<void()> suspendRepaint;
    // showFirstRow: the list has rows; scroll so that the first one is wholly visible.
    std::function<void(bool showFirstRow)> resumeRepaint;
};

struct FolderScanServices {
    FileList& list;
    FileSystem& files;
    SettingsStore& settings;
    Dialogs& dialogs;
    FolderPicker& folders;
    EventPump& events;
    ScanListView listView;
    // Events are handled and the progress drawn at most once per slice of the scan.
    std::chrono::milliseconds refreshSlice{5};
    // What the system says of a folder or file the scan could not use.
    ScanProbe probe = ProbeOnDisk;
    // Files this program wrote for itself (previews): a scan never lists them.
    std::function<std::vector<std::string>()> ownFiles = {};
};

// "Load files from folder": adds the matching files of a folder tree to the list.
// Created once and reused, so its settings keep their values between openings.
class TForm4 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(FolderScanServices services, QWidget* parent = nullptr);
    ~TForm4() override;

    QLineEdit* Edit1 = nullptr;          // the folder to scan
    QToolButton* SpeedButton6 = nullptr; // browse
    QCheckBox* CheckBox1 = nullptr;      // "Include all subfolders"
    QLineEdit* Edit3 = nullptr;          // file name filter
    QComboBox* ComboBox1 = nullptr;      // file type filter
    QWidget* Panel2 = nullptr;           // the extension box with its label and note
    QLineEdit* Edit2 = nullptr;          // the extensions of "Other Files"
    QLineEdit* IncludeEdit = nullptr;    // ";"-separated globs a file must match
    QLineEdit* ExcludeEdit = nullptr;    // ";"-separated globs of files and folders left out
    QCheckBox* GitIgnoreBox = nullptr;   // "Leave out files Git ignores"
    QCheckBox* HiddenBox = nullptr;      // "Include hidden files and folders"
    QCheckBox* VcsBox = nullptr;         // "Include version-control folders"
    QCheckBox* SizeLimitBox = nullptr;   // "Leave out files larger than"
    QSpinBox* SizeLimitSpin = nullptr;   // its megabytes
    QLabel* LeftOutLabel = nullptr;      // what the last Load added and left out
    QProgressBar* ProgressBar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* FolderPanel = nullptr;       // first panel: the folder whose scan started last
    QLabel* CountPanel = nullptr;        // second panel: rows added by this Load
    QPushButton* Button1 = nullptr;      // "Load"
    QPushButton* Button2 = nullptr;      // "Cancel"

    // True from the start of a Load's scan to its end, whether or not a file has been added yet.
    bool scanning() const;

    // Shown with this folder in the folder box instead of the last one loaded (a folder
    // dropped on the main list).
    int execForFolder(const std::string& folder);

    void FormShow();
    void SpeedButton6Click();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();

public slots:
    // The close box and Escape: closes when idle; during a scan the dialog closes when the scan ends.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    // The name and type filters and the extension row (Panel2).
    QLayout* buildFilters();
    // The progress bar with Load and Cancel.
    QLayout* buildExclusions();
    QLayout* buildButtonRow();
    void buildStatusStrip();
    FolderScanSettings readScanSettings() const;
    void restoreExclusions();
    void rememberExclusions(const ScanExclusions& exclusions);
    void scanIntoList(const std::string& folder, const FolderScanSettings& settings);
    // Takes the program's own files out of the rows a scan added; answers how many went.
    std::size_t dropOwnFiles(std::size_t rowsBefore);
    void showProblems(const std::vector<ScanProblem>& problems);

    FolderScanServices services_;
    std::string folderOnShow_;
    std::unique_ptr<ScanProgressDisplay> progress_;
    std::unique_ptr<FolderScan> scan_;
};

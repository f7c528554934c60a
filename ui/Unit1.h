#pragma once

#include "core/edit_task.h"
#include "filelist/file_list.h"
#include "run/run_driver.h"
#include "records/run_record.h"
#include "run/run_report.h"
#include "ui/change_tap.h"
#include "ui/queued_sink.h"
#include "ui/review_window.h"
#include "ui/window_front_end.h"
#include "ui/window_services.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class FallbackShell;
class FileListModel;
class FileListView;
class TForm2;
class TForm3;
class TForm4;
class QAction;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QItemSelection;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

// A control's hint followed by the key that does the same, as its tooltip shows it.
QString ToolTipWithKey(const QString& hint, const QKeySequence& key);
// Presses the button when the key is pressed anywhere in the window and the button
// could be clicked; the tooltip names the key.
void GiveShortcut(QWidget* window, QToolButton* button, const QKeySequence& key, const char* name);

// The main window. It reads its controls into an EditTask and hands Run and
// Preview to the RunDriver; the file list's rows live in a FileList.
class TForm1 final : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(WindowServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    // Toolbar.
    QToolButton* SpeedButton5 = nullptr;   // "Files"
    QToolButton* SpeedButton6 = nullptr;   // "Folder"
    QToolButton* SpeedButton1 = nullptr;   // "Run"
    QToolButton* SpeedButton11 = nullptr;  // "Stop"
    QToolButton* SpeedButton3 = nullptr;   // "Preview"
    QToolButton* SpeedButton14 = nullptr;  // "Delete"
    QToolButton* SpeedButton13 = nullptr;  // " Help"
    QToolButton* SpeedButton8 = nullptr;   // "About"
    QToolButton* SpeedButton2 = nullptr;   // "Exit"
    QToolButton* SpeedButton9 = nullptr;   // "Log"
    QToolButton* SpeedButton10 = nullptr;  // "Option"
    // Review, undo and report commands (unit1_review.cpp).
    QToolButton* SpeedButtonReview = nullptr;      // "Review": a dry run shown file by file
    QToolButton* SpeedButtonUndoRun = nullptr;     // "Undo run": undoes the last run from its record
    QToolButton* SpeedButtonSaveReport = nullptr;  // "Report": saves the last run's report

    QTabWidget* PageControl1 = nullptr;
    QTabWidget* PageControl2 = nullptr;

    // "Files" page.
    QCheckBox* CheckBox11 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBoxKeepFormat = nullptr;  // "Keep format": the default save form
    QComboBox* ComboBoxEncoding = nullptr;  // what files without a mark are: Automatic, UTF-8, then kNamedEncodings

    // "Regular expression", "Match case" and "Whole word" of one task page, and its "?" button.
    struct MatchOptionBoxes {
        QCheckBox* RegularExpression = nullptr;
        QCheckBox* MatchCase = nullptr;
        QCheckBox* WholeWord = nullptr;
        QToolButton* SyntaxButton = nullptr;
    };
    MatchOptionBoxes WordMatchOptions;
    MatchOptionBoxes LineMatchOptions;
    MatchOptionBoxes TextMatchOptions;
    MatchOptionBoxes InsertMatchOptions;
    QCheckBox* CheckBoxEveryOccurrence = nullptr;  // the Text page's one-line old text
    QCheckBox* CheckBox6 = nullptr;
    QWidget* Panel11 = nullptr;
    QLineEdit* Edit44 = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QWidget* Panel3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* BitBtn2 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    FileListView* ListView1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Folder1 = nullptr;
    QAction* OpenwithNotepad1 = nullptr;
    QAction* Deletefromlist1 = nullptr;
    QAction* Clear1 = nullptr;
    QAction* Sort1 = nullptr;
    QAction* SelectAll1 = nullptr;  // "Check All"
    QAction* UncheckAll1 = nullptr;
    QAction* InvertSelect1 = nullptr;

    // "replace Word" page. A spinner's EditNN is its spin box's own line edit.
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QRadioButton* RadioButton9 = nullptr;
    QRadioButton* RadioButton10 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit15 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLineEdit* Edit16 = nullptr;
    QLineEdit* Edit11 = nullptr;
    QLineEdit* Edit12 = nullptr;
    QLineEdit* Edit23 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLineEdit* Edit25 = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QLineEdit* Edit26 = nullptr;
    QLineEdit* Edit50 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox9 = nullptr;

    // "replace Line" page.
    QRadioButton* RadioButton11 = nullptr;
    QRadioButton* RadioButton12 = nullptr;
    QRadioButton* RadioButton13 = nullptr;
    QComboBox* ComboBox9 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* Edit21 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QSpinBox* UpDown3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QSpinBox* UpDown4 = nullptr;
    QLineEdit* Edit13 = nullptr;
    QPlainTextEdit* RichEdit5 = nullptr;
    QLabel* Label34 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;

    // "replace Text" page.
    QRadioButton* RadioButton7 = nullptr;
    QRadioButton* RadioButton8 = nullptr;
    QWidget* Panel9 = nullptr;
    QPlainTextEdit* RichEdit2 = nullptr;
    QWidget* Panel10 = nullptr;
    QLineEdit* Edit45 = nullptr;
    QLineEdit* Edit49 = nullptr;
    QCheckBox* CheckBox14 = nullptr;
    QPlainTextEdit* RichEdit4 = nullptr;
    QLabel* Label27 = nullptr;

    // "Insert" page.
    QRadioButton* RadioButton1 = nullptr;
    QLabel* Label21 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QWidget* Panel1 = nullptr;
    QLineEdit* Edit43 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QWidget* Panel5 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QSpinBox* UpDown5 = nullptr;
    QLineEdit* Edit35 = nullptr;
    QLabel* Label25 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QWidget* Panel8 = nullptr;
    QPlainTextEdit* RichEdit3 = nullptr;
    QLabel* Label32 = nullptr;
    QLineEdit* Edit10 = nullptr;

    // Bottom strip.
    QProgressBar* ProgressBar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel = nullptr;  // the status bar's one text panel

    // Context menu of the four multi-line boxes.
    QMenu* PopupMenu2 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Delete2 = nullptr;
    QAction* SeleteAll1 = nullptr;
    QPlainTextEdit* PopupComponent = nullptr;  // the box PopupMenu2 was last opened on

    // Fires once, shortly after the event loop starts.
    QTimer* Timer1 = nullptr;

    // Created hidden with the window and reused: About box, folder scan dialog, Option dialog.
    TForm2* Form2 = nullptr;
    TForm4* Form4 = nullptr;
    TForm3* Form3 = nullptr;

    // The program's own data folder, with a trailing separator; empty until Timer1 has fired.
    std::string AppDataFolder;

    // The task choice; follows the user's page changes, not the tab sets themselves.
    ::TaskKind TaskKind = ::TaskKind::None;
    ::ReplaceKind ReplaceKind = ::ReplaceKind::Word;

    // Sort state of the file list, kept until the program ends.
    int SortColumn = -1;
    bool SortAscending = true;

    // True from a click on Run until the run's thread has ended, and while the progress bar shows.
    bool RunInProgress() const;
    // A run or a preview is being processed on the driver's thread.
    bool driverBusy() const { return driverJob_.joinable(); }
    EditTask ReadEditTask() const;
    // The task the controls hold; none, after saying why, when they hold no valid one.
    std::optional<EditTask> readTaskOrSay();
    FileList& fileList() { return fileList_; }
    // The list as the window shows it: its selection and the rows' icons.
    FileListModel& listModel() { return *listModel_; }
    RunDriver& runDriver() { return driver_; }

    // Task selection.
    void PageControl1Change();
    void PageControl2Change();

    // Run commands.
    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton11Click();
    void SpeedButton2Click();

    // Review, undo and report.
    void SpeedButtonReviewClick();
    void SpeedButtonUndoRunClick();
    void SpeedButtonSaveReportClick();
    // The review window of the last Review, while it is open.
    ReviewWindow* reviewWindow() const { return reviewWindow_; }

    // Start-up and close.
    void Timer1Timer();
    void FormCloseQuery(bool& CanClose);

    // Toolbar commands with a dialog of their own.
    void SpeedButton6Click();
    void SpeedButton13Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();

    // Save options and the folder rows.
    void CheckBox11Click();
    void CheckBoxKeepFormatClick();
    void CheckBox4Click();
    void BitBtn2Click();
    void BitBtn1Click();
    void SpeedButton4Click();
    void SpeedButton7Click();

    // Task pages: controls that show, hide, enable or relabel others.
    void ComboBox9Change();
    void CheckBox2Click();
    void CheckBox3Click();
    void RadioButton7Click();
    void RadioButton8Click();
    void RadioButton1Click();
    void Label21Click();
    void RadioButton2Click();
    void ComboBox5Change();
    void RichEdit3Change();
    void RichEdit4Change();
    void RichEdit5Change();

    // Context menu of the multi-line boxes; the items act on the box it was opened on.
    void PopupMenu2Popup();
    void Undo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete2Click();
    void SeleteAll1Click();

    // File list.
    bool AddFile(const std::string& path);
    void ShowFileCount();
    // Around rows appended to fileList() directly, as a folder scan does: the view
    // stops drawing, then learns the new rows at once.
    void suspendListRepaint();
    void resumeListRepaint(bool showFirstRow);
    void SpeedButton5Click();
    void SpeedButton14Click();
    void Clear1Click();
    void Open1Click();
    void Folder1Click();
    void OpenwithNotepad1Click();
    void Sort1Click();
    void SelectAll1Click();
    void UncheckAll1Click();
    void InvertSelect1Click();
    void PopupMenu1Popup();
    void ListView1SelectItem();
    void ListView1Click();
    void ListView1ColumnClick(int column);
    // Files dropped on the list are added; the first folder opens the folder scan dialog on it.
    void ListView1DragDrop(const std::vector<std::string>& paths);

signals:
    // A run or a preview has ended and its thread is gone; every event it raised has been shown.
    void driverIdle();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WindowFrontEnd;

    void buildLayout();
    QWidget* buildToolbar();
    QWidget* buildFilesPage();
    QWidget* buildWordPage();
    QWidget* buildLinePage();
    QWidget* buildTextPage();
    QWidget* buildInsertPage();
    void buildStatusStrip();
    void buildFileListMenu();
    void connectHandlers();
    void connectDialogCommands();
    void connectSaveOptions();
    void connectTaskPageRules();
    void buildEditMenu();
    void fitWindowSize();
    void createDialogs();
    void restoreResultsFolder();
    void restoreSaveForm();
    // The size, place and list columns of the last session, else the classic size centred.
    void restoreWindowPlacement();
    void saveWindowPlacement();
    void buildShortcuts();
    // A row of the page's match options, remembered in the settings under the page's name.
    QWidget* buildMatchOptions(MatchOptionBoxes& boxes, const char* page);
    void restoreMatchOptions();
    void ShowRegexSyntax();
    // The match options of the page the task runs.
    MatchOptions MatchOptionsOfTask() const;
    void startStartupTimer();

    // A page switch made by the program: it does not run PageControl1Change.
    void showFilesPageQuietly();
    // The selection of the view, copied into the rows' Selected flags.
    void copySelectionToRows(const QItemSelection& selected, const QItemSelection& deselected);
    // The rows' Selected flags, shown by the view (after a reset of the model).
    void showRowSelection();
    void setRunButtonCaption(const char* caption);
    void runTask(bool preview);
    void buildReviewCommands();
    // Before a run that cannot be undone (over originals, no backups): asks once, unless told not to.
    bool confirmRunWithoutUndo(const EditTask& task);
    // Starts a full run with its record kept; its report is remembered when it ends.
    void runRecorded(const EditTask& task);
    void applyReviewed(const std::vector<std::string>& paths);
    // A review's dry run has ended: shows what it found.
    void showReview(const RunOutcome& outcome);
    // Hands work to the driver's thread; the window learns of its end through driverJobEnded.
    void startDriverJob(bool fullRun, std::function<void()> work);
    // failure: what an unexpected error said, or empty.
    void driverJobEnded(const std::string& failure);
    // Stops the run or preview and waits for the files in flight; no event of it is shown after.
    void endDriverJobNow();
    // Stop and Exit during a run: asks whether to stop, with the run held meanwhile.
    void askToStopRun();

    // Comes before services_, which hands it to everything that opens files.
    std::unique_ptr<FallbackShell> fallbackShell_;
    WindowServices services_;
    FileList fileList_;
    FileListModel* listModel_ = nullptr;
    WindowFrontEnd frontEnd_;
    ChangeTap changeTap_{frontEnd_};
    ReportingSink reportSink_{changeTap_};
    QueuedSink toWindow_;  // the driver's events, brought to this thread
    RunDriver driver_;
    std::thread driverJob_;  // the run or preview in progress; it works on its own copy of the list
    bool jobIsRun_ = false;
    std::unique_ptr<RunRecordFolder> recorder_;
    // The last run, for Save report: its task, rows as they ended and summary.
    EditTask reportTask_;
    FileList reportList_;
    RunSummary reportSummary_;
    RunReportData reportData_;
    // The task of the last Review and the files it showed.
    EditTask reviewTask_;
    QPointer<ReviewWindow> reviewWindow_;
    std::vector<ReviewedFile> reviewed_;  // what the review's dry run found so far
    std::string openDialogFolder_;
    bool copyingSelection_ = false;
};

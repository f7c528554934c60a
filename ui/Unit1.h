#pragma once

#include "core/edit_task.h"
#include "filelist/file_list.h"
#include "ui/find_window.h"
#include "ui/review_window.h"
#include "ui/run_job/run_job.h"
#include "ui/run_job/window_front_end.h"
#include "ui/window_services.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BoxEditMenu;
class FallbackShell;
class FileListModel;
class FileListView;
class InsertPage;
class LinePage;
class PresetsDialog;
class RecipeList;
class SaveOptions;
class TextPage;
class TForm2;
class TForm3;
class TForm4;
class WordPage;
struct UndoPlan;
class QAction;
class QCloseEvent;
class QItemSelection;
class QKeySequence;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QProgressBar;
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

// The main window. Its pages read their controls into an EditTask, which Run, Review
// and Preview hand to the run job; the file list's rows live in a FileList.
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
    QToolButton* SpeedButtonFind = nullptr;        // "Find": lists every match, nothing written (unit1_find.cpp)

    QTabWidget* PageControl1 = nullptr;  // Files, Replace/Remove, Insert: the page chosen is the task
    QTabWidget* PageControl2 = nullptr;  // the replace pages: Word, Line, Text

    // "Files" page: the save options above the file list.
    SaveOptions* saveOptions = nullptr;
    FileListView* ListView1 = nullptr;  // the files a run edits, with their check marks and statuses
    QMenu* PopupMenu1 = nullptr;        // the file list's context menu
    QAction* Open1 = nullptr;             // opens the first selected file
    QAction* Folder1 = nullptr;           // shows it in its folder
    QAction* OpenwithNotepad1 = nullptr;  // opens it in the text editor
    QAction* Deletefromlist1 = nullptr;   // removes the selected rows
    QAction* Clear1 = nullptr;            // removes every row, once asked
    QAction* Sort1 = nullptr;             // sorts by SortColumn
    QAction* SelectAll1 = nullptr;        // "Check All"
    QAction* UncheckAll1 = nullptr;
    QAction* InvertSelect1 = nullptr;     // inverts the selection

    // The task pages; each owns its controls and reads its part of the task.
    WordPage* wordPage = nullptr;      // "replace Word"
    LinePage* linePage = nullptr;      // "replace Line"
    TextPage* textPage = nullptr;      // "replace Text"
    InsertPage* insertPage = nullptr;  // "Insert"

    // Bottom strip.
    QProgressBar* ProgressBar1 = nullptr;  // a run's files done, shown while it goes on
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel = nullptr;  // the status bar's text panel
    QLabel* CheckedCountPanel = nullptr;  // "n of m checked", at the status bar's right

    // The recipe beside the task pages, and the presets (unit1_recipe.cpp).
    RecipeList* recipeList = nullptr;
    QPushButton* PresetsButton = nullptr;
    QLabel* ReplacementsPanel = nullptr;  // the status bar's "n replacements in m files" of the last run
    void PresetsButtonClick();
    // The presets dialog of the last click on PresetsButton, while it is open.
    PresetsDialog* presetsDialog() const;

    BoxEditMenu* PopupMenu2 = nullptr;  // the context menu of the four multi-line boxes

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
    // A run, review or preview is being processed on the driver's thread.
    bool driverBusy() const { return runJob_.busy(); }
    EditTask ReadEditTask() const;
    // The task the controls hold, the recipe's steps with it; none, after saying why, when
    // they hold no valid one.
    std::optional<EditTask> readTaskOrSay();
    // The pages' edit alone; none, after saying why.
    std::optional<EditTask> readEditOrSay();
    FileList& fileList() { return fileList_; }
    // The list as the window shows it: its selection and the rows' icons.
    FileListModel& listModel() { return *listModel_; }
    RunJob& runJob() { return runJob_; }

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
    // After an undo: each row of the run's files shows what became of it.
    void showUndoneRows(const UndoPlan& done);
    // The review window of the last Review, while it is open.
    ReviewWindow* reviewWindow() const { return reviewWindow_; }

    // Find: the task's matches in the checked files, in a results window of its own.
    void SpeedButtonFindClick();
    FindWindow* findWindow() const { return findWindow_; }
    // A find is being worked on; the commands that would write meanwhile are disabled.
    bool findBusy() const { return findWindow_ && findWindow_->busy(); }

    // Start-up and close.
    void Timer1Timer();
    void FormCloseQuery(bool& CanClose);

    // Toolbar commands with a dialog of their own.
    void SpeedButton6Click();
    void SpeedButton13Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();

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
    void buildLayout();
    QWidget* buildToolbar();
    QWidget* buildFilesPage();
    void buildStatusStrip();
    void buildFileListMenu();
    void connectHandlers();
    void connectDialogCommands();
    void buildEditMenu();
    void fitWindowSize();
    void createDialogs();
    // The size, place and list columns of the last session, else the classic size centred.
    void restoreWindowPlacement();
    void saveWindowPlacement();
    void buildShortcuts();
    void startStartupTimer();
    void connectSessionEnd();
    // What the run job's events change, once every part is built.
    void fillRunParts();

    // A page switch made by the program: it does not run PageControl1Change.
    void showFilesPageQuietly();
    // "Run", or the task it runs: "Replace", "Insert".
    void showRunCaption();
    // During a run, the commands that cannot act then are disabled; after it, enabled again.
    void showRunning(bool running);
    // The selection of the view, copied into the rows' Selected flags.
    void copySelectionToRows(const QItemSelection& selected, const QItemSelection& deselected);
    // The rows' Selected flags, shown by the view (after a reset of the model).
    void showRowSelection();
    void runTask(bool preview);
    void buildReviewCommands();
    void buildFindCommand();
    void showFinding(bool finding);
    // The searched files of the kind not kept leave the list.
    void narrowFileList(KeepFiles keep, const std::vector<std::string>& others);
    // Stops a find and closes its window; no event of it is shown after.
    void closeFindNow();
    // The check marks of the list and of an open review are one set; the status bar counts them.
    void connectCheckMarks();
    void showCheckedCount();
    // A review's check box changed: the list's row of that path follows.
    void reviewCheckChanged(const std::string& path, bool checked);
    // Before a run that cannot be undone (over originals, no backups): asks once, unless told not to.
    bool confirmRunWithoutUndo(const EditTask& task);
    // Where runs keep their records; empty while the program has no data folder.
    std::string runsFolder() const;
    void applyReviewed(const ReviewApproval& approval);
    // A review's dry run has ended: shows what it found.
    void showReview(const RunOutcome& outcome, std::vector<ReviewedFile> changed);
    void showReportReady();
    // failure: what an unexpected error said, or empty.
    void jobEnded(const std::string& failure);
    // Stops the run or preview and waits for the files in flight; no event of it is shown after.
    void endDriverJobNow();
    // Stop and Exit during a run: asks whether to stop, with the run held meanwhile.
    void askToStopRun();

    // The recipe and presets (unit1_recipe.cpp).
    QWidget* buildRecipePanel();
    // The pages' edit as a new step; none, after saying why, while no edit is chosen.
    std::optional<EditTask> stepOrSay();
    // The edit's page shows its settings and is chosen.
    void openEdit(const EditTask& edit);
    void showRecipeState();
    void showReplacementTotal();
    // A loaded preset in the pages and the recipe; false when the user keeps the recipe there.
    bool showPreset(const std::string& name, const EditTask& task);
    QPointer<PresetsDialog> presetsDialog_;

    // Comes before services_, which hands it to everything that opens files.
    std::unique_ptr<FallbackShell> fallbackShell_;
    WindowServices services_;
    FileList fileList_;
    FileListModel* listModel_ = nullptr;
    RunWindowParts runParts_;  // filled by fillRunParts
    WindowFrontEnd frontEnd_;
    RunJob runJob_;
    QPointer<ReviewWindow> reviewWindow_;  // the last Review's window, while it is open
    QPointer<FindWindow> findWindow_;      // the last Find's window, while it is open
    std::optional<ReviewApproval> applying_;  // what the run in progress applies of a review
    std::string openDialogFolder_;
    bool copyingSelection_ = false;
};

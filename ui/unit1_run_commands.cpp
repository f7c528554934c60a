#include "platform/app_data.h"
#include "ui/Unit1.h"

#include "platform/separator_style.h"
#include "ui/file_list_model.h"
#include "ui/pages/recipe_list.h"
#include "ui/pages/save_options.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

const char* const kStopQuestion = "Do you want to stop editing?";
const char* const kStopTitle = "Stop Confirmation";
const char* const kNoUndoSetting = "AskBeforeRunWithoutUndo";
const char* const kNoUndoTitle = "Run without backups";
const char* const kNoUndoQuestion =
    "This run writes over the original files without backups, so it cannot be undone.\n\nRun it anyway?";

}  // namespace

void TForm1::SpeedButton1Click()
{
    if (driverBusy())
        return;
    runTask(false);
}

void TForm1::SpeedButton3Click() { runTask(true); }

void TForm1::showRunning(bool running)
{
    const std::initializer_list<QWidget*> idleOnly{SpeedButton5,       SpeedButton6,          SpeedButton3,
                                                   SpeedButtonReview,  SpeedButtonUndoRun,    saveOptions->BitBtn1,
                                                   saveOptions->BitBtn2, SpeedButtonFind,       recipeList,
                                                   PresetsButton};
    for (QWidget* command : idleOnly)
        command->setEnabled(!running);
    if (running)
        ReplacementsPanel->clear();
    SpeedButtonSaveReport->setEnabled(!running && runJob_.lastRun().has_value());
    SpeedButton14->setEnabled(!running && PageControl1->currentIndex() == 0 && listModel_->firstSelectedRow());
    if (reviewWindow_)
        reviewWindow_->setRunning(running);
    if (findWindow_)
        findWindow_->setRunning(running);
}

void TForm1::SpeedButton11Click() { askToStopRun(); }

void TForm1::SpeedButton2Click()
{
    if (!RunInProgress()) {
        close();
        return;
    }
    askToStopRun();
}

void TForm1::askToStopRun()
{
    // Nothing is written while the question waits: Yes ends the run where it was pressed, and
    // No lets it go on as if it had not been asked. The stop comes before the hold goes.
    const RunHold::Guard held = runJob_.hold();
    if (services_.dialogs.askYesNo(kStopTitle, kStopQuestion, MessageIcon::Question))
        runJob_.requestStop();
}

void TForm1::runTask(bool preview)
{
    std::optional<EditTask> read = readTaskOrSay();
    if (!read)
        return;
    EditTask& task = *read;
    if (driverBusy() && !preview)
        return;
    // Told at once, and by a preview even while the driver is busy; otherwise a busy driver ignores the click.
    if (const std::optional<Refusal> refusal = CommandRefusal(fileList_, task)) {
        frontEnd_.refused({*refusal});
        return;
    }
    if (driverBusy())
        return;
    // The job takes its own copy of the list: the window keeps its rows and sets their statuses as the run
    // reports them.
    if (!preview) {
        if (confirmRunWithoutUndo(task))
            runJob_.startRun(fileList_, task, runsFolder());
        return;
    }
    runJob_.startPreview(fileList_, listModel_->firstSelectedRow(), task);
}

bool TForm1::confirmRunWithoutUndo(const EditTask& task)
{
    if (!task.save.OverwriteOriginal || task.save.MakeBackup || !HasEdit(task))
        return true;
    if (services_.settings.readString(kNoUndoSetting) == std::optional<std::string>("0"))
        return true;
    bool dontAskAgain = false;
    const bool yes = services_.dialogs.askYesNoOnce(kNoUndoTitle, kNoUndoQuestion, MessageIcon::Warning, dontAskAgain);
    if (yes && dontAskAgain)
        services_.settings.writeString(kNoUndoSetting, "0");
    return yes;
}

std::string TForm1::runsFolder() const
{
    return RunsFolderOf(AppDataFolder);
}

void TForm1::jobEnded(const std::string& failure)
{
    if (!failure.empty()) {
        if (!ProgressBar1->isHidden())
            frontEnd_.unlockWindow();
        services_.dialogs.showMessage("Quenbrook", failure, MessageIcon::Error);
    }
    applying_.reset();  // a refused or failed apply of a review has nothing to count
    emit driverIdle();
}

void TForm1::endDriverJobNow()
{
    if (!runJob_.busy())
        return;
    runJob_.endNow();
    if (!ProgressBar1->isHidden())
        frontEnd_.unlockWindow();
}

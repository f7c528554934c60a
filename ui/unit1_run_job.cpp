#include "ui/Unit1.h"

#include "ui/file_list_model.h"

#include <QProgressBar>
#include <QToolButton>

#include <exception>

std::optional<EditTask> TForm1::readTaskOrSay()
{
    try {
        return ReadEditTask();
    } catch (const std::exception& error) {
        services_.dialogs.showMessage("Quenbrook", error.what(), MessageIcon::Error);
        return std::nullopt;
    }
}

void TForm1::runTask(bool preview)
{
    std::optional<EditTask> read = readTaskOrSay();
    if (!read)
        return;
    EditTask& task = *read;
    if (preview && !SpeedButton1->isEnabled())
        task.TaskKind = ::TaskKind::None;
    if (driverBusy() && !preview)
        return;
    // Told at once, and by a preview even while the driver is busy; otherwise a busy driver ignores the click.
    if (const std::optional<Refusal> refusal = CommandRefusal(fileList_, task)) {
        frontEnd_.refused({*refusal});
        return;
    }
    if (driverBusy())
        return;
    if (!preview) {
        if (confirmRunWithoutUndo(task))
            runRecorded(task);
        return;
    }
    std::optional<std::size_t> firstSelected = listModel_->firstSelectedRow();
    // The job's own list: the window keeps its rows, and sets their statuses as the run reports them.
    startDriverJob(false, [this, firstSelected, task, list = fileList_]() mutable {
        driver_.preview(list, firstSelected, task);
    });
}

void TForm1::startDriverJob(bool fullRun, std::function<void()> work)
{
    jobIsRun_ = fullRun;
    toWindow_.open();
    driverJob_ = std::thread([this, work = std::move(work)] {
        // The engine reports its own failures; anything else ends the command, not the program.
        std::string failure;
        try {
            work();
        } catch (const std::exception& error) {
            failure = error.what();
            if (failure.empty())
                failure = "unexpected error";
        }
        toWindow_.after([this, failure] { driverJobEnded(failure); });
    });
}

void TForm1::driverJobEnded(const std::string& failure)
{
    if (!driverJob_.joinable())
        return;
    driverJob_.join();
    // A review that failed never showed its window; the list takes statuses again.
    changeTap_.onChange = {};
    changeTap_.holdStatuses = false;
    if (!failure.empty()) {
        if (!ProgressBar1->isHidden())
            frontEnd_.unlockWindow();
        services_.dialogs.showMessage("Quenbrook", failure, MessageIcon::Error);
    }
    emit driverIdle();
}

void TForm1::endDriverJobNow()
{
    if (!driverJob_.joinable())
        return;
    driver_.requestStop();
    toWindow_.close();
    driverJob_.join();
    if (!ProgressBar1->isHidden())
        frontEnd_.unlockWindow();
}

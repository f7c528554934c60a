#include "ui/run_job/window_front_end.h"

#include "run/validate_edit_task.h"
#include "ui/file_list_model.h"
#include "ui/pages/save_options.h"
#include "ui/run_job/run_job.h"
#include "ui/window_services.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <climits>

namespace {

int ProgressValue(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

// Where the window lets the user do what a refusal asks for, or the folder it refuses.
std::string RefusalDetail(Refusal refusal, const SaveSettings& save)
{
    const auto folder = [](const char* which, const std::string& path) {
        return std::string(which) +
               (path.empty() ? " box is empty." : " \"" + path + "\" cannot be made: the folder above it must exist.");
    };
    switch (refusal) {
    case Refusal::NoFiles: return "Add files with the Files or Folder button, or drop them on the list.";
    case Refusal::NoTask: return "Choose the task on the Replace/Remove or Insert page, then click Run or Preview.";
    case Refusal::InvalidResultsFolder: return folder("The results folder", save.ResultsFolder);
    case Refusal::InvalidBackupFolder: return folder("The backup folder", save.BackupFolder);
    default: return {};
    }
}

const char* const kNotReachedReason = "the run was stopped before it wrote this file";

}  // namespace

void WindowFrontEnd::refused(const std::vector<RefusalNotice>& refusals)
{
    bool folderRefused = false;
    // The message's own text stays; the status bar says where to do what it asks.
    if (const std::string detail = RefusalDetail(refusals.front().refusal, job_.task().save); !detail.empty())
        setStatusText(detail);
    for (const RefusalNotice& notice : refusals) {
        const Refusal refusal = notice.refusal;
        const std::string text = RefusalNoticeText(notice);
        // The two refusals of Run and Preview come in the system message box; every other notice in the information dialog.
        if (IsCommandRefusal(refusal))
            services_.dialogs.showMessage("Information", text, MessageIcon::Information);
        else
            services_.dialogs.inform(text);
        folderRefused = folderRefused || IsFolderRefusal(refusal);
    }
    if (folderRefused)
        parts_.showFilesPage();
}

void WindowFrontEnd::foldersUsed(const std::string& resultsFolder, const std::string& backupFolder)
{
    parts_.saveOptions->showResultsFolder(resultsFolder);
    parts_.saveOptions->showBackupFolder(backupFolder);
}

void WindowFrontEnd::runStarted(std::size_t rowCount)
{
    rowCount_ = rowCount;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    parts_.runButton->setEnabled(false);
    parts_.showRunning(true);
    parts_.progress->setRange(0, ProgressValue(rowCount));
    parts_.progress->setValue(0);
    parts_.progress->show();
    parts_.pages->setEnabled(false);
    parts_.replacePages->setEnabled(false);
    parts_.stopButton->setEnabled(true);
}

void WindowFrontEnd::rowStarted(std::size_t row, const std::string& path)
{
    setStatusText(ProcessingText(row, rowCount_, path));
}

void WindowFrontEnd::rowFinished(std::size_t row, RowStatus status, const std::string& reason)
{
    parts_.rows->setStatus(row, status, reason);
    parts_.listModel->rowStatusChanged(row);
    if (status == RowStatus::Skipped)
        setStatusText(parts_.rows->row(row).Path + ": " + reason);
}

void WindowFrontEnd::progress(std::size_t taken) { parts_.progress->setValue(ProgressValue(taken)); }

// The file and the system's reason stand in the status bar while the question is asked.
Answer WindowFrontEnd::ask(const FileFailure& failure)
{
    setStatusText(failure.path + ": " + failure.reason);
    const bool yes =
        services_.dialogs.askYesNo("Stop Confirmation", std::string(QuestionText(failure.question)), MessageIcon::Question);
    return yes ? Answer::Yes : Answer::No;
}

void WindowFrontEnd::runFinished(const RunSummary& summary)
{
    unlockWindow();
    setStatusText(SummaryText(summary));
}

void WindowFrontEnd::unlockWindow()
{
    QApplication::restoreOverrideCursor();
    parts_.progress->hide();
    parts_.pages->setEnabled(true);
    parts_.replacePages->setEnabled(true);
    parts_.runButton->setEnabled(true);
    parts_.showRunning(false);
    parts_.stopButton->setEnabled(false);
}

void WindowFrontEnd::rowsNotReached(const std::vector<std::size_t>& rows)
{
    for (std::size_t row : rows)
        showRowStatus(row, RowStatus::NotReached, kNotReachedReason);
}

void WindowFrontEnd::showRowStatus(std::size_t row, RowStatus status, const std::string& reason)
{
    if (row >= parts_.rows->size())
        return;
    parts_.rows->setStatus(row, status, reason);
    parts_.listModel->rowStatusChanged(row);
}

void WindowFrontEnd::previewWritten(const std::string& path) { services_.shell.openForViewing(path); }

void WindowFrontEnd::previewUnchanged(const std::string& filePath) { services_.dialogs.inform(NoChangeText(filePath)); }

void WindowFrontEnd::previewSkipped(const std::string& filePath, const std::string& reason)
{
    services_.dialogs.inform(filePath + ": " + reason);
}

void WindowFrontEnd::setStatusText(const std::string& text)
{
    parts_.statusText->setText(QString::fromStdString(text));
}

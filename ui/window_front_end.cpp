#include "ui/window_front_end.h"

#include "ui/Unit1.h"
#include "ui/file_list_model.h"
#include "run/validate_edit_task.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <climits>

namespace {

void SetFolderBox(QLineEdit* box, const std::string& folder)
{
    const QString text = QString::fromStdString(folder);
    box->setText(text);
    // The tooltip shows the whole path when the box is too narrow for it.
    box->setToolTip(text);
}

// QProgressBar counts in int, so larger counts stop at INT_MAX instead of turning negative: with a
// 32-bit int, 3000000000 becomes 2147483647.
int ProgressValue(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

}  // namespace

void WindowFrontEnd::refused(const std::vector<RefusalNotice>& refusals)
{
    bool folderRefused = false;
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
    if (folderRefused) {
        form_.showFilesPageQuietly();
        form_.TaskKind = ::TaskKind::None;
        form_.SpeedButton1->setEnabled(false);
        form_.setRunButtonCaption("Run");
    }
}

void WindowFrontEnd::foldersUsed(const std::string& resultsFolder, const std::string& backupFolder)
{
    SetFolderBox(form_.Edit1, resultsFolder);
    SetFolderBox(form_.Edit44, backupFolder);
}

void WindowFrontEnd::runStarted(std::size_t rowCount)
{
    rowCount_ = rowCount;
    // Qt stacks override cursors, so this push needs the matching restore in unlockWindow or the
    // wait cursor stays.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    form_.SpeedButton1->setEnabled(false);
    // With no rows the range is 0 to 0, which Qt draws as a busy indicator.
    form_.ProgressBar1->setRange(0, ProgressValue(rowCount));
    form_.ProgressBar1->setValue(0);
    form_.ProgressBar1->show();
    form_.PageControl1->setEnabled(false);
    form_.PageControl2->setEnabled(false);
    form_.SpeedButton11->setEnabled(true);
}

void WindowFrontEnd::rowStarted(std::size_t row, const std::string& path)
{
    setStatusText(ProcessingText(row, rowCount_, path));
}

void WindowFrontEnd::rowFinished(std::size_t row, RowStatus status, const std::string& reason)
{
    // The list takes the new status before the model is notified, so a reader reacting to the
    // notice finds the new value.
    form_.fileList_.setStatus(row, status, reason);
    form_.listModel_->rowStatusChanged(row);
    if (status == RowStatus::Skipped)
        setStatusText(form_.fileList().row(row).Path + ": " + reason);
}

void WindowFrontEnd::progress(std::size_t taken) { form_.ProgressBar1->setValue(ProgressValue(taken)); }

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
    // Without a pushed cursor Qt ignores this call.
    QApplication::restoreOverrideCursor();
    form_.ProgressBar1->hide();
    form_.PageControl1->setEnabled(true);
    form_.PageControl2->setEnabled(true);
    form_.SpeedButton1->setEnabled(false);
    form_.showFilesPageQuietly();
    form_.TaskKind = ::TaskKind::None;
    form_.SpeedButton11->setEnabled(false);
}

void WindowFrontEnd::previewWritten(const std::string& path) { services_.shell.openForViewing(path); }

void WindowFrontEnd::previewUnchanged(const std::string& filePath) { services_.dialogs.inform(NoChangeText(filePath)); }

void WindowFrontEnd::previewSkipped(const std::string& filePath, const std::string& reason)
{
    services_.dialogs.inform(filePath + ": " + reason);
}

void WindowFrontEnd::setStatusText(const std::string& text)
{
    form_.StatusPanel->setText(QString::fromStdString(text));
}

#include "ui/window_front_end.h"

#include "run/validate_edit_task.h"
#include "ui/Unit1.h"
#include "ui/file_list_model.h"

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
    box->setToolTip(text);
}

int ProgressValue(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

}  // namespace

void WindowFrontEnd::runStarted(std::size_t rowCount)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    form_.SpeedButton1->setEnabled(false);
    form_.ProgressBar1->setRange(0, ProgressValue(rowCount));
    form_.ProgressBar1->setValue(0);
    form_.ProgressBar1->show();
    form_.PageControl1->setEnabled(false);
    form_.PageControl2->setEnabled(false);
    form_.SpeedButton11->setEnabled(true);
}

void WindowFrontEnd::setProgress(std::size_t position) { form_.ProgressBar1->setValue(ProgressValue(position)); }

void WindowFrontEnd::setStatusText(const std::string& text)
{
    form_.StatusPanel->setText(QString::fromStdString(text));
}

void WindowFrontEnd::rowStatusChanged(std::size_t row) { form_.listModel_->rowStatusChanged(row); }

void WindowFrontEnd::runFinished()
{
    QApplication::restoreOverrideCursor();
    form_.ProgressBar1->hide();
    form_.PageControl1->setEnabled(true);
    form_.PageControl2->setEnabled(true);
    form_.SpeedButton1->setEnabled(false);
    form_.showFilesPageQuietly();
    form_.TaskKind = ::TaskKind::None;
    form_.SpeedButton11->setEnabled(false);
}

void WindowFrontEnd::foldersChanged(const std::string& resultsFolder, const std::string& backupFolder)
{
    SetFolderBox(form_.Edit1, resultsFolder);
    SetFolderBox(form_.Edit44, backupFolder);
}

void WindowFrontEnd::folderCheckFailed()
{
    form_.showFilesPageQuietly();
    form_.TaskKind = ::TaskKind::None;
    form_.SpeedButton1->setEnabled(false);
    form_.setRunButtonCaption("Run");
}

bool WindowFrontEnd::ask(const std::string& question)
{
    return services_.dialogs.askYesNo("Stop Confirmation", question, MessageIcon::Question);
}

void WindowFrontEnd::inform(const std::string& message)
{
    // The two refusals of Run and Preview come in the system message box; every other notice in the information dialog.
    if (message == kNoFilesMessage || message == kNoTaskMessage)
        services_.dialogs.showMessage("Information", message, MessageIcon::Information);
    else
        services_.dialogs.inform(message);
}

// Shown in the status bar while the failure question that follows is asked.
void WindowFrontEnd::reportFailure(const std::string& path, const std::string& reason)
{
    setStatusText(path + ": " + reason);
}

void WindowFrontEnd::openPreview(const std::string& path) { services_.shell.openForViewing(path); }

void WindowFrontEnd::yield() { services_.events.handlePendingEvents(); }

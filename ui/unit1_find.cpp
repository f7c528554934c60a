#include "ui/Unit1.h"

#include "ui/file_list_model.h"
#include "ui/form_widgets.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QToolButton>

#include <atomic>

namespace {

class NoFindSink final : public FindSink {
public:
    void lineFound(const std::string&, const FoundLine&) override {}
};

// The engine's own refusals of a find, asked of it over a list with nothing checked so that
// no file is read: the window says them once, before any results window opens.
std::vector<std::string> FindRefusals(FileSystem& files, const FileList& list, const EditTask& task)
{
    FileList probe;
    if (!list.empty()) {
        probe.AddFile(list.row(0).Path);
        probe.setChecked(0, false);
    }
    NoFindSink sink;
    std::atomic<bool> stop = false;
    return FindInList(files, probe, task, sink, 1, stop).refusals;
}

}  // namespace

void TForm1::buildFindCommand()
{
    SpeedButtonFind = form::SpeedButton("SpeedButtonFind", "Find",
                                        "List every match of the find texts in the checked files; nothing is written",
                                        form::ThemeIcon("system-search", QStyle::SP_FileDialogContentsView));
    auto* row = qobject_cast<QBoxLayout*>(SpeedButtonReview->parentWidget()->layout());
    SpeedButtonFind->setFixedSize(SpeedButtonReview->size());
    row->insertWidget(row->indexOf(SpeedButtonReview) + 1, SpeedButtonFind);
    GiveShortcut(this, SpeedButtonFind, QKeySequence(Qt::CTRL | Qt::Key_F), "FindKey");
    connect(SpeedButtonFind, &QToolButton::clicked, this, [this] { SpeedButtonFindClick(); });
}

void TForm1::SpeedButtonFindClick()
{
    if (driverBusy() || findBusy())
        return;
    const std::optional<EditTask> task = readTaskOrSay();
    if (!task)
        return;
    if (const std::vector<std::string> refusals = FindRefusals(services_.files, fileList_, *task); !refusals.empty()) {
        std::string text;
        for (const std::string& refusal : refusals)
            text += (text.empty() ? "" : "\n") + refusal;
        services_.dialogs.showMessage("Information", text, MessageIcon::Information);
        return;
    }
    closeFindNow();
    findWindow_ = new FindWindow(
        services_.files,
        [this](KeepFiles keep, const std::vector<std::string>& others) { narrowFileList(keep, others); }, this);
    findWindow_->setAttribute(Qt::WA_DeleteOnClose);
    connect(findWindow_, &FindWindow::findEnded, this, [this] { showFinding(false); });
    findWindow_->job().setJobs(runJob_.jobs());
    findWindow_->onOpen = [this](const std::string& path) { services_.shell.openInTextEditor(path); };
    // The window's copy of the list: rows added, removed or sorted meanwhile do not move the find.
    findWindow_->start(fileList_, *task);
    showFinding(true);
    findWindow_->show();
    StatusPanel->setText(QStringLiteral("Find: searching the checked files"));
}

void TForm1::showFinding(bool finding)
{
    for (QToolButton* command : {SpeedButton1, SpeedButton3, SpeedButtonReview, SpeedButtonUndoRun, SpeedButtonFind})
        command->setEnabled(!finding && !RunInProgress());
}

void TForm1::narrowFileList(KeepFiles keep, const std::vector<std::string>& others)
{
    // A run reports its statuses by row: the rows keep their places until it ends.
    if (RunInProgress())
        return;
    const std::size_t before = fileList_.size();
    listModel_->removePaths(others);
    const char* const removed = keep == KeepFiles::WithMatches ? "without" : "with";
    StatusPanel->setText(QStringLiteral("Removed %1 searched files %2 matches; %3 files in the list")
                             .arg(before - fileList_.size())
                             .arg(QString::fromLatin1(removed))
                             .arg(fileList_.size()));
    SpeedButton14->setEnabled(false);
}

void TForm1::closeFindNow()
{
    if (!findWindow_)
        return;
    FindWindow* window = findWindow_;
    findWindow_ = nullptr;
    delete window;
    showFinding(false);
}

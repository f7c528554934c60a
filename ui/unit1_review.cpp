#include "ui/Unit1.h"

#include "records/run_undo.h"
#include "ui/form_widgets.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>

namespace {

using form::SpeedButton;
using form::ThemeIcon;

const char* const kUndoTitle = "Undo last run";
const char* const kNoRecord = "There is no run record to undo.";
constexpr std::size_t kListedFiles = 25;  // names shown in a question before "and n more"

// "heading:\n  a\n  b\n  ... and 3 more\n" for the items of one action.
std::string ListOf(const std::string& heading, const std::vector<UndoItem>& items, UndoAction action)
{
    std::string text;
    // With 30 matching items the first 25 are listed, the tail reads "... and 5 more", and the
    // heading shows 30.
    std::size_t listed = 0, count = 0;
    for (const UndoItem& item : items) {
        if (item.action != action)
            continue;
        ++count;
        if (listed++ < kListedFiles)
            text += "  " + item.path + (item.reason.empty() ? "" : " (" + item.reason + ")") + "\n";
    }
    // A group without items gives an empty string, so callers can join several groups and the
    // empty ones leave no heading.
    if (count == 0)
        return {};
    if (count > kListedFiles)
        text += "  ... and " + std::to_string(count - kListedFiles) + " more\n";
    return heading + " (" + std::to_string(count) + "):\n" + text;
}

// The main choices of a task, for the window's report.
nlohmann::json TaskSummaryJson(const EditTask& task)
{
    const char* kind = task.TaskKind == TaskKind::Replace ? "Replace" : task.TaskKind == TaskKind::Insert ? "Insert" : "None";
    const char* replace = task.ReplaceKind == ReplaceKind::Word ? "Word" : task.ReplaceKind == ReplaceKind::Line ? "Line" : "Text";
    nlohmann::json json{{"TaskKind", kind},
                        {"OverwriteOriginal", task.save.OverwriteOriginal},
                        {"MakeBackup", task.save.MakeBackup},
                        {"KeepFormat", task.save.Form == SaveForm::KeepFormat}};
    if (IsRecipe(task)) {
        // The page chosen is not what a recipe ran: its steps are.
        json.erase("TaskKind");
        json["Steps"] = task.Steps.size();
        json["StepsOn"] = EditsOf(task).size();
        return json;
    }
    if (task.TaskKind == TaskKind::Replace)
        json["ReplaceKind"] = replace;
    return json;
}

// "Applied 3 of 5 changes in 2 files": the changes of the files the run wrote, of all the review showed.
QString AppliedText(const ReviewApproval& approval, const FileList& rows)
{
    std::size_t files = 0, changes = 0;
    for (std::size_t i = 0; i < approval.paths.size(); ++i) {
        const std::size_t row = rows.find(approval.paths[i]);
        if (row < rows.size() && rows.row(row).Status == RowStatus::Changed) {
            ++files;
            changes += approval.taken[i];
        }
    }
    return QStringLiteral("Applied %1 of %2 changes in %3 files").arg(changes).arg(approval.ofChanges).arg(files);
}

}  // namespace

void TForm1::buildReviewCommands()
{
    SpeedButtonReview = SpeedButton("SpeedButtonReview", "Re&view", "See every change before anything is written",
                                    ThemeIcon("edit-find", QStyle::SP_FileDialogInfoView));
    SpeedButtonUndoRun = SpeedButton("SpeedButtonUndoRun", "&Undo run", "Undo the last run from its backups",
                                     ThemeIcon("edit-undo", QStyle::SP_ArrowBack));
    SpeedButtonSaveReport = SpeedButton("SpeedButtonSaveReport", "Rep&ort", "Save a report of the last run",
                                        ThemeIcon("document-save-as", QStyle::SP_DialogSaveButton));
    // SpeedButton3 must already sit in its parent's box layout, because its position is looked up
    // here. If it is at index 2, the three buttons go in at 3, 4 and 5, in the order of the loop.
    auto* row = qobject_cast<QBoxLayout*>(SpeedButton3->parentWidget()->layout());
    int at = row->indexOf(SpeedButton3) + 1;
    for (QToolButton* button : {SpeedButtonReview, SpeedButtonUndoRun, SpeedButtonSaveReport}) {
        button->setFixedSize(SpeedButton3->size());
        row->insertWidget(at++, button);
    }
    // There is nothing to report until a run has ended without being refused; runRecorded enables
    // the button then.
    SpeedButtonSaveReport->setEnabled(false);
    GiveShortcut(this, SpeedButtonReview, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), "ReviewKey");
    GiveShortcut(this, SpeedButtonUndoRun, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "UndoRunKey");
    GiveShortcut(this, SpeedButtonSaveReport, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "ReportKey");
    connect(SpeedButtonReview, &QToolButton::clicked, this, [this] { SpeedButtonReviewClick(); });
    connect(SpeedButtonUndoRun, &QToolButton::clicked, this, [this] { SpeedButtonUndoRunClick(); });
    connect(SpeedButtonSaveReport, &QToolButton::clicked, this, [this] { SpeedButtonSaveReportClick(); });
}

void TForm1::SpeedButtonReviewClick()
{
    if (driverBusy())
        return;
    std::optional<EditTask> read = readTaskOrSay();
    if (!read)
        return;
    EditTask& task = *read;
    // The review's rows are a copy: the list keeps the statuses of real runs only.
    runJob_.startReview(fileList_, task);
}

void TForm1::showReview(const RunOutcome& outcome, std::vector<ReviewedFile> changed)
{
    if (outcome.refused)
        return;
    StatusPanel->setText(QStringLiteral("Review: %1 of the checked files would change%2")
                             .arg(changed.size())
                             .arg(outcome.stopped ? QStringLiteral(" (stopped)") : QString()));
    if (changed.empty()) {
        services_.dialogs.inform("No checked file would change.");
        return;
    }
    if (reviewWindow_)
        reviewWindow_->close();
    reviewWindow_ = new ReviewWindow(std::move(changed), [this](const ReviewApproval& approval) {
        applyReviewed(approval);
    }, this);
    reviewWindow_->onCheckChanged = [this](const std::string& path, bool checked) {
        reviewCheckChanged(path, checked);
    };
    reviewWindow_->setAttribute(Qt::WA_DeleteOnClose);
    reviewWindow_->show();
}

void TForm1::applyReviewed(const ReviewApproval& approval)
{
    if (driverBusy() || !reviewWindow_)
        return;
    if (!confirmRunWithoutUndo(runJob_.reviewTask()))
        return;
    applying_ = approval;
    runJob_.startApproved(fileList_, reviewWindow_->files(), approval, runsFolder());
}

void TForm1::SpeedButtonUndoRunClick()
{
    if (driverBusy())
        return;
    const std::string runs = runsFolder();
    const std::optional<std::string> record = runs.empty() ? std::nullopt : NewestRunRecord(services_.files, runs);
    if (!record) {
        services_.dialogs.inform(kNoRecord);
        return;
    }
    const UndoPlan plan = PlanUndo(services_.files, *record);
    if (plan.kind != UndoPlan::Kind::Ready) {
        services_.dialogs.inform(UndoRefusalText(plan));
        return;
    }
    const std::string question = "Undo the last run?\n\n" + ListOf("To restore", plan.items, UndoAction::Restored) +
                                 ListOf("To remove", plan.items, UndoAction::Removed) +
                                 ListOf("To keep", plan.items, UndoAction::Kept);
    if (!services_.dialogs.askYesNo(kUndoTitle, question, MessageIcon::Question, true))
        return;
    const UndoPlan done = UndoRun(services_.files, *record);
    showUndoneRows(done);
    ReplacementsPanel->clear();  // the last run's replacements no longer describe the files
    const std::string summary = UndoSummaryText(done.items);
    StatusPanel->setText(QString::fromStdString(summary));
    services_.dialogs.inform(summary + "\n\n" + ListOf("Kept", done.items, UndoAction::Kept));
}

// A row shows what the undo left its file as: as before the run (put back, its result removed,
// or found so already, as a file the run failed on is), or kept as it is now, and why.
void TForm1::showUndoneRows(const UndoPlan& done)
{
    for (const UndoItem& item : done.items) {
        if (item.entry >= done.record.entries.size())
            continue;
        const std::size_t row = fileList_.find(done.record.entries[item.entry].path);
        if (item.action != UndoAction::Kept || item.alreadyAsBefore)
            frontEnd_.showRowStatus(row, RowStatus::Restored, {});
        else
            frontEnd_.showRowStatus(row, RowStatus::Kept, item.reason);
    }
}

void TForm1::SpeedButtonSaveReportClick()
{
    const std::string path = services_.dialogs.chooseFileToSave(AppDataFolder + "report.json", "JSON files|*.json");
    if (path.empty())
        return;
    const std::optional<LastRun>& run = runJob_.lastRun();
    if (!run)
        return;
    const nlohmann::json report = RunReportJson(TaskSummaryJson(run->task), run->seen, run->rows, run->summary, false);
    if (const IoStatus written = services_.files.replaceFile(path, report.dump(2) + '\n'); !written)
        services_.dialogs.showMessage("Quenbrook", "The report cannot be written: " + written.reason, MessageIcon::Error);
}

void TForm1::showReportReady()
{
    SpeedButtonSaveReport->setEnabled(true);
    showReplacementTotal();
    if (!applying_)
        return;
    StatusPanel->setText(AppliedText(*applying_, fileList_) + QStringLiteral(". ") + StatusPanel->text());
    applying_.reset();
}

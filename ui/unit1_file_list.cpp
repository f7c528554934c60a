#include "ui/Unit1.h"

#include "platform/paths.h"
#include "ui/Unit4.h"
#include "ui/file_list_model.h"
#include "ui/file_list_view.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace {

const char* const kOpenFilesFilter =
    "Html files(*.htm;*.html)|*.htm;*.html|Text files(*.txt)|*.txt|All files(*.*)|*.*";
const char* const kLastDirSetting = "LastDir";

// The rows as runs of consecutive indexes, for selecting many rows at once.
template <typename IsWanted>
QItemSelection RowRanges(const QAbstractItemModel& model, std::size_t rowCount, IsWanted isWanted)
{
    // Walks the rows once and closes a range at each unwanted row or at the end. With rows 0, 1
    // and 4 wanted out of five, it yields the ranges 0 to 1 and 4 to 4. No rows, or none wanted,
    // gives an empty selection.
    QItemSelection ranges;
    const int lastColumn = model.columnCount() - 1;
    std::size_t i = 0;
    while (i < rowCount) {
        if (!isWanted(i)) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        while (i < rowCount && isWanted(i))
            ++i;
        // Both corners are inclusive, hence i - 1. It cannot fall below first, because row first
        // has just passed the test.
        ranges.select(model.index(static_cast<int>(first), 0), model.index(static_cast<int>(i - 1), lastColumn));
    }
    return ranges;
}

}  // namespace

bool TForm1::AddFile(const std::string& path)
{
    // A count of 0 means the list did not take the path; the caller gets false and the view does
    // not scroll.
    if (listModel_->addFiles({path}) == 0)
        return false;
    ListView1->scrollToBottom();
    return true;
}

void TForm1::ShowFileCount()
{
    StatusPanel->setText(QString::number(fileList_.size()) + QStringLiteral(" files"));
}

// Pairs with resumeListRepaint: the view stays frozen until that is called.
void TForm1::suspendListRepaint() { ListView1->setUpdatesEnabled(false); }

void TForm1::resumeListRepaint(bool showFirstRow)
{
    // The model is told of the changes first, then the selection is rebuilt from the rows, and
    // only then does painting start again, so the half-updated state is not drawn.
    listModel_->listChangedOutside();
    showRowSelection();
    ListView1->setUpdatesEnabled(true);
    if (showFirstRow && !fileList_.empty())
        ListView1->scrollToTop();
}

void TForm1::SpeedButton5Click()
{
    if (RunInProgress())
        return;
    showFilesPageQuietly();
    if (const auto lastDir = services_.settings.readString(kLastDirSetting);
        lastDir && services_.files.folderExists(*lastDir))
        openDialogFolder_ = *lastDir;
    const std::vector<std::string> chosen = services_.dialogs.chooseFilesToOpen(openDialogFolder_, kOpenFilesFilter);
    if (chosen.empty())
        return;
    if (listModel_->addFiles(chosen) > 0)
        ListView1->scrollToBottom();
    services_.settings.writeString(kLastDirSetting, FolderPartOf(chosen.front()));
    ShowFileCount();
}

void TForm1::ListView1DragDrop(const std::vector<std::string>& paths)
{
    if (RunInProgress())
        return;
    std::vector<std::string> files;
    std::string folder;
    for (const std::string& path : paths) {
        if (services_.files.folderExists(path)) {
            if (folder.empty())
                folder = path;
        } else {
            files.push_back(path);
        }
    }
    if (!files.empty() && listModel_->addFiles(files) > 0)
        ListView1->scrollToBottom();
    ShowFileCount();
    if (folder.empty())
        return;
    showFilesPageQuietly();
    Form4->execForFolder(folder);
    ShowFileCount();
}

void TForm1::SpeedButton14Click()
{
    // The run reports its statuses by row: the rows keep their places until it ends.
    if (RunInProgress())
        return;
    listModel_->removeSelected();
    SpeedButton14->setEnabled(false);
    ShowFileCount();
}

void TForm1::Clear1Click()
{
    // The empty list is ruled out before the question, so the user is not asked to confirm
    // clearing nothing.
    if (RunInProgress() || fileList_.empty())
        return;
    if (!services_.dialogs.askOkCancel("Clear Confirmation", "Do you want to clear all files in the list?",
                                       MessageIcon::Question))
        return;
    listModel_->clear();
    SpeedButton14->setEnabled(false);
    StatusPanel->setText(QStringLiteral("Click 'Files' or 'Folder' to add files"));
}

void TForm1::Open1Click()
{
    // With several rows selected, only the first is opened; the two handlers below choose their
    // row the same way.
    if (const std::optional<std::size_t> row = listModel_->firstSelectedRow())
        services_.shell.open(fileList_.row(*row).Path);
}

void TForm1::Folder1Click()
{
    if (const std::optional<std::size_t> row = listModel_->firstSelectedRow())
        services_.shell.showInFolder(fileList_.row(*row).Path);
}

void TForm1::OpenwithNotepad1Click()
{
    if (const std::optional<std::size_t> row = listModel_->firstSelectedRow())
        services_.shell.openInTextEditor(fileList_.row(*row).Path);
}

void TForm1::Sort1Click()
{
    if (RunInProgress())
        return;
    listModel_->sortRows(SortColumn, SortAscending);
    showRowSelection();
    // The header's arrow shows the order the rows are in; the header itself only flips it on a click.
    ListView1->horizontalHeader()->setSortIndicator(SortColumn,
                                                   SortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TForm1::ListView1ColumnClick(int column)
{
    if (RunInProgress())
        return;
    // A click on the current sort column flips the direction, and another column starts ascending.
    // From column 2 ascending, clicking 2 gives descending, and clicking 0 then gives column 0
    // ascending.
    if (column == SortColumn) {
        SortAscending = !SortAscending;
    } else {
        SortColumn = column;
        SortAscending = true;
    }
    Sort1Click();
}

void TForm1::SelectAll1Click() { listModel_->setAllChecked(true); }

void TForm1::UncheckAll1Click() { listModel_->setAllChecked(false); }

void TForm1::InvertSelect1Click()
{
    const QItemSelection all = RowRanges(*listModel_, fileList_.size(), [](std::size_t) { return true; });
    // One range covers the whole list, and Toggle flips each row in it: selected rows are dropped
    // and the others picked.
    ListView1->selectionModel()->select(all, QItemSelectionModel::Toggle);
}

void TForm1::PopupMenu1Popup()
{
    const bool anySelected = listModel_->firstSelectedRow().has_value();
    const bool anyRow = !fileList_.empty();
    // A run reports its statuses by row: the rows keep their places until it ends.
    const bool idle = !RunInProgress();
    for (QAction* action : {Open1, Folder1, OpenwithNotepad1})
        action->setEnabled(anySelected);
    Deletefromlist1->setEnabled(anySelected && idle);
    for (QAction* action : {SelectAll1, UncheckAll1, InvertSelect1})
        action->setEnabled(anyRow);
    for (QAction* action : {Clear1, Sort1})
        action->setEnabled(anyRow && idle);
}

void TForm1::ListView1SelectItem() { SpeedButton14->setEnabled(!RunInProgress()); }

void TForm1::ListView1Click()
{
    if (!listModel_->firstSelectedRow())
        SpeedButton14->setEnabled(false);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The view settles its selection only after the release itself, so the click is judged after it.
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease)
        QMetaObject::invokeMethod(this, &TForm1::ListView1Click, Qt::QueuedConnection);
    // The event is passed on rather than consumed, so the view still handles the release itself.
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::copySelectionToRows(const QItemSelection& selected, const QItemSelection& deselected)
{
    const auto mark = [this](const QItemSelection& ranges, bool isSelected) {
        for (const QItemSelectionRange& range : ranges)
            for (int row = range.top(); row <= range.bottom(); ++row)
                listModel_->setRowSelected(static_cast<std::size_t>(row), isSelected);
    };
    // Deselected rows are cleared first, so a row present in both sets ends up selected.
    mark(deselected, false);
    mark(selected, true);
}

void TForm1::showRowSelection()
{
    // The model's reset dropped the view's selection without a signal; the rows still know theirs.
    copyingSelection_ = true;
    const QItemSelection rows =
        RowRanges(*listModel_, fileList_.size(), [this](std::size_t i) { return listModel_->isRowSelected(i); });
    // The ranges are complete before the view changes, so signals raised by select() cannot
    // disturb the rows while they are being read. copyingSelection_ is true throughout, which
    // marks the change as coming from the rows and not from the user.
    ListView1->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    copyingSelection_ = false;
}

#include "ui/file_list_model.h"

#include "filelist/list_order.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace {

constexpr int kPathColumn = 0;
constexpr int kStatusColumn = 1;
constexpr int kIconOfFileWithoutIcon = 2;

QString TextOf(RowStatus status)
{
    // The length is passed along because a string_view need not end in a zero.
    const std::string_view text = StatusText(status);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

FileListModel::FileListModel(FileList& list, FileIcons& icons, std::function<QIcon(int)> iconImage, QObject* parent)
    : QAbstractTableModel(parent), list_(list), icons_(icons), iconImage_(std::move(iconImage))
{
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    // The list can change without the model, so a view may still ask for a row that is gone.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list_.size())
        return {};
    const std::size_t row = static_cast<std::size_t>(index.row());
    const FileEntry& entry = list_.row(row);
    const bool needsAttention = NeedsAttention(entry.Status);
    const QString statusText = TextOf(entry.Status);
    // This comes before the general tooltip case, so both columns of such a row give the path, the
    // status and the reason. Other rows show just the cell's own text.
    if (role == Qt::ToolTipRole && needsAttention)
        return QString::fromStdString(entry.Path) + QStringLiteral("\n") + statusText + QStringLiteral(": ") +
               QString::fromStdString(entry.Reason);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == kPathColumn ? QString::fromStdString(entry.Path) : statusText;
    if (role == kStatusRole)
        return static_cast<int>(entry.Status);
    if (index.column() == kStatusColumn && role == Qt::DecorationRole && needsAttention)
        return QApplication::style()->standardIcon(entry.Status == RowStatus::Failed ? QStyle::SP_MessageBoxCritical
                                                                                     : QStyle::SP_MessageBoxWarning);
    if (index.column() != kPathColumn)
        return {};
    if (role == Qt::CheckStateRole)
        return entry.Checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DecorationRole) {
        // The index is resolved when the cell is drawn, so rows that are never shown cost no
        // system query.
        const int icon = iconIndexOf(row);
        return iconImage_ ? QVariant(iconImage_(icon)) : QVariant();
    }
    return {};
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != kPathColumn || role != Qt::CheckStateRole)
        return false;
    list_.setChecked(static_cast<std::size_t>(index.row()), value.value<Qt::CheckState>() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Setting a check mark is limited to this column, matching the test in setData.
    if (index.column() == kPathColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == kPathColumn ? QStringLiteral("File list") : QStringLiteral("Status");
}

// Paths already listed or repeated in the input are left out. With "a" in the list and a, b, b, c
// given, b and c are fresh, and rows 1 to 2 are announced.
std::size_t FileListModel::addFiles(const std::vector<std::string>& paths)
{
    // The view must hear of the rows before they exist, so the new ones are found first.
    std::vector<const std::string*> fresh;
    // The views and the pointers in fresh refer to the caller's strings, so paths must stay
    // unchanged during the call.
    std::unordered_set<std::string_view> seen;
    for (const std::string& path : paths)
        if (list_.find(path) == list_.size() && seen.insert(path).second)
            fresh.push_back(&path);
    if (fresh.empty())
        return 0;
    const int first = static_cast<int>(list_.size());
    beginInsertRows({}, first, first + static_cast<int>(fresh.size()) - 1);
    // Each call must add exactly one row, or the announced range would not match the list.
    for (const std::string* path : fresh)
        list_.AddFile(*path);
    endInsertRows();
    return fresh.size();
}

void FileListModel::rowStatusChanged(std::size_t row)
{
    const QModelIndex status = index(static_cast<int>(row), kStatusColumn);
    emit dataChanged(status, status, {Qt::DisplayRole});
}

void FileListModel::listChangedOutside()
{
    // A reset makes the views read everything again. It also clears their own selection, but
    // selectedPaths_ is left as it is.
    beginResetModel();
    endResetModel();
}

void FileListModel::setAllChecked(bool checked)
{
    // Without rows the last index would be row -1, which is no valid cell.
    if (list_.empty())
        return;
    for (std::size_t i = 0; i < list_.size(); ++i)
        list_.setChecked(i, checked);
    emit dataChanged(index(0, kPathColumn), index(rowCount() - 1, kPathColumn), {Qt::CheckStateRole});
}

void FileListModel::setRowSelected(std::size_t row, bool selected)
{
    if (selected)
        selectedPaths_.insert(list_.row(row).Path);
    else
        selectedPaths_.erase(list_.row(row).Path);
}

bool FileListModel::isRowSelected(std::size_t row) const { return selectedPaths_.count(list_.row(row).Path) != 0; }

// Goes by the present row order, not by the order of selecting. Selected paths that are no longer
// in the list are passed over.
std::optional<std::size_t> FileListModel::firstSelectedRow() const
{
    if (selectedPaths_.empty())
        return std::nullopt;
    for (std::size_t row = 0; row < list_.size(); ++row)
        if (isRowSelected(row))
            return row;
    return std::nullopt;
}

void FileListModel::removeSelected()
{
    beginResetModel();
    // The selected rows may be scattered, so one reset stands for all the removals. Icon indexes
    // stay cached and serve again if a path is added later.
    list_.removeIf([this](const FileEntry& entry) { return selectedPaths_.count(entry.Path) != 0; });
    selectedPaths_.clear();
    endResetModel();
}

void FileListModel::removePaths(const std::vector<std::string>& paths)
{
    const std::unordered_set<std::string> gone(paths.begin(), paths.end());
    beginResetModel();
    list_.removeIf([&gone](const FileEntry& entry) { return gone.count(entry.Path) != 0; });
    std::erase_if(selectedPaths_, [&gone](const std::string& path) { return gone.count(path) != 0; });
    endResetModel();
}

void FileListModel::clear()
{
    beginResetModel();
    list_.clear();
    selectedPaths_.clear();
    iconIndexes_.clear();
    endResetModel();
}

void FileListModel::sortRows(int column, bool ascending)
{
    if (column != kPathColumn && column != kStatusColumn)
        return;
    beginResetModel();
    // Selection and icons need no adjusting here, since neither is stored by row number.
    SortFileList(list_, column == kPathColumn ? ListColumn::Path : ListColumn::Status, ascending);
    endResetModel();
}

int FileListModel::iconIndexOf(std::size_t row) const
{
    if (const int known = knownIconIndex(row); known != 0)
        return known;
    int resolved = icons_.iconIndex(list_.row(row).Path);
    // Storing 0 would look like an unresolved row and make every drawing ask the system again.
    if (resolved == 0)
        resolved = kIconOfFileWithoutIcon;
    // The cache is mutable because data() is const and fills it while drawing.
    iconIndexes_[list_.row(row).Path] = resolved;
    return resolved;
}

int FileListModel::knownIconIndex(std::size_t row) const
{
    const auto found = iconIndexes_.find(list_.row(row).Path);
    return found == iconIndexes_.end() ? 0 : found->second;
}

QStringList FileListModel::statusColumnTexts()
{
    QStringList texts;
    for (RowStatus status :
         {RowStatus::New, RowStatus::Changed, RowStatus::Unchanged, RowStatus::Skipped, RowStatus::Failed,
          RowStatus::NotReached, RowStatus::Restored, RowStatus::Kept})
        texts << TextOf(status);
    return texts;
}

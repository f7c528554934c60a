#include "ui/file_list_model.h"

#include "platform/utf8.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace {

constexpr int kPathColumn = 0;
constexpr int kStatusColumn = 1;
constexpr int kIconOfFileWithoutIcon = 2;

// CompareListText of the texts' UTF-16 forms, without converting the common ASCII
// prefix of two paths: ASCII bytes are their own code units, and the first other
// byte starts a character, so only the rest from there needs converting.
int CompareListTextUtf8(std::string_view a, std::string_view b)
{
    const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : int(c); };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80)
            return CompareListText(Utf8ToUtf16(a.substr(i)), Utf8ToUtf16(b.substr(i)));
        if (fold(x) != fold(y))
            return fold(x) - fold(y);
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

FileListModel::FileListModel(FileList& list, FileIcons& icons, std::function<QIcon(int)> iconImage, QObject* parent)
    : QAbstractTableModel(parent), list_(list), icons_(icons), iconImage_(std::move(iconImage))
{
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list_.size())
        return {};
    const std::size_t row = static_cast<std::size_t>(index.row());
    const FileEntry& entry = list_.row(row);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return QString::fromStdString(index.column() == kPathColumn ? entry.Path : entry.Status);
    if (index.column() != kPathColumn)
        return {};
    if (role == Qt::CheckStateRole)
        return entry.Checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DecorationRole) {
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

std::size_t FileListModel::addFiles(const std::vector<std::string>& paths)
{
    // The view must hear of the rows before they exist, so the new ones are found first.
    std::vector<const std::string*> fresh;
    std::unordered_set<std::string_view> seen;
    for (const std::string& path : paths)
        if (list_.find(path) == list_.size() && seen.insert(path).second)
            fresh.push_back(&path);
    if (fresh.empty())
        return 0;
    const int first = static_cast<int>(list_.size());
    beginInsertRows({}, first, first + static_cast<int>(fresh.size()) - 1);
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
    beginResetModel();
    endResetModel();
}

void FileListModel::setAllChecked(bool checked)
{
    if (list_.empty())
        return;
    for (std::size_t i = 0; i < list_.size(); ++i)
        list_.setChecked(i, checked);
    emit dataChanged(index(0, kPathColumn), index(rowCount() - 1, kPathColumn), {Qt::CheckStateRole});
}

void FileListModel::removeSelected()
{
    beginResetModel();
    list_.removeSelected();
    endResetModel();
}

void FileListModel::clear()
{
    beginResetModel();
    list_.clear();
    endResetModel();
}

void FileListModel::sortRows(int column, bool ascending)
{
    if (column != kPathColumn && column != kStatusColumn)
        return;
    const auto textOf = [column](const FileEntry& entry) -> const std::string& {
        return column == kPathColumn ? entry.Path : entry.Status;
    };
    beginResetModel();
    list_.sort([&](const FileEntry& a, const FileEntry& b) {
        const int result = CompareListTextUtf8(textOf(a), textOf(b));
        return ascending ? result < 0 : result > 0;
    });
    endResetModel();
}

int FileListModel::iconIndexOf(std::size_t row) const
{
    if (const int known = list_.row(row).IconIndex; known != 0)
        return known;
    int resolved = icons_.iconIndex(list_.row(row).Path);
    if (resolved == 0)
        resolved = kIconOfFileWithoutIcon;
    list_.setIconIndex(row, resolved);
    return resolved;
}

QStringList FileListModel::statusColumnTexts()
{
    return {QString::fromLatin1(kStatusNew), QString::fromLatin1(kStatusChanged), QString::fromLatin1(kStatusUnchanged)};
}

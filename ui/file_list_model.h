#pragma once

#include "filelist/file_list.h"
#include "platform/file_icons.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

// The row's RowStatus, as an int, for the view's painting.
inline constexpr int kStatusRole = Qt::UserRole + 1;

// Rows the user must look at: their file was not edited, or not undone, as asked.
constexpr bool NeedsAttention(RowStatus status)
{
    return status == RowStatus::Failed || status == RowStatus::Skipped || status == RowStatus::Kept;
}

// The two-column view ("File list", "Status") of a FileList, with a check box
// per row. The FileList stays the only copy of the rows.
class FileListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    FileListModel(FileList& list, FileIcons& icons, std::function<QIcon(int)> iconImage, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // AddFile for each path in order, announced to the view as one insertion.
    // Returns the number of rows added.
    std::size_t addFiles(const std::vector<std::string>& paths);
    void rowStatusChanged(std::size_t row);
    // The list was changed without the model (a folder scan appends rows directly).
    void listChangedOutside();
    void setAllChecked(bool checked);
    // The rows the user has selected, kept by path so that they follow their rows through a sort.
    void setRowSelected(std::size_t row, bool selected);
    bool isRowSelected(std::size_t row) const;
    std::optional<std::size_t> firstSelectedRow() const;
    void removeSelected();
    // Removes the rows of these paths, as the view sees it at once.
    void removePaths(const std::vector<std::string>& paths);
    void clear();
    // column -1 leaves the order as it is.
    void sortRows(int column, bool ascending);

    // The row's icon index, asked of the system the first time; 0 becomes 2 so
    // that the row does not count as unresolved.
    int iconIndexOf(std::size_t row) const;
    // The icon index known for the row, 0 while it is unresolved.
    int knownIconIndex(std::size_t row) const;

    // Every text the Status column can show, so that the view can fit the column to them.
    static QStringList statusColumnTexts();

private:
    FileList& list_;
    FileIcons& icons_;
    std::function<QIcon(int)> iconImage_;
    std::unordered_set<std::string> selectedPaths_;
    mutable std::unordered_map<std::string, int> iconIndexes_;  // by path, filled as rows are drawn
};

#pragma once

#include "filelist/file_list.h"
#include "platform/file_icons.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

// The row's RowStatus, as an int, for the view's painting.
inline constexpr int kStatusRole = Qt::UserRole + 1;

// Rows the user must look at: their file was not edited as asked.
constexpr bool NeedsAttention(RowStatus status) { return status == RowStatus::Failed || status == RowStatus::Skipped; }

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
    void removeSelected();
    void clear();
    // column -1 leaves the order as it is.
    void sortRows(int column, bool ascending);

    // The row's icon index, asked of the system the first time; 0 becomes 2 so
    // that the row does not count as unresolved.
    int iconIndexOf(std::size_t row) const;

    // Every text the Status column can show, so that the view can fit the column to them.
    static QStringList statusColumnTexts();

private:
    FileList& list_;
    FileIcons& icons_;
    std::function<QIcon(int)> iconImage_;
};

#include "ui/Unit1.h"

#include "ui/file_list_model.h"

#include <QLabel>

#include <algorithm>

void TForm1::connectCheckMarks()
{
    const auto listChanged = [this] { showCheckedCount(); };
    connect(listModel_, &QAbstractItemModel::modelReset, this, listChanged);
    connect(listModel_, &QAbstractItemModel::rowsInserted, this, listChanged);
    connect(listModel_, &QAbstractItemModel::rowsRemoved, this, listChanged);
    connect(listModel_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole))
                    return;
                showCheckedCount();
                if (!reviewWindow_)
                    return;
                for (int row = first.row(); row <= last.row(); ++row) {
                    const FileEntry& entry = fileList_.row(static_cast<std::size_t>(row));
                    reviewWindow_->setChecked(entry.Path, entry.Checked);
                }
            });
    showCheckedCount();
}

void TForm1::showCheckedCount()
{
    const auto& rows = fileList_.rows();
    const auto checked = std::count_if(rows.begin(), rows.end(), [](const FileEntry& row) { return row.Checked; });
    CheckedCountPanel->setText(QStringLiteral("%1 of %2 checked").arg(checked).arg(fileList_.size()));
}

void TForm1::reviewCheckChanged(const std::string& path, bool checked)
{
    const std::size_t row = fileList_.find(path);
    if (row >= fileList_.size())
        return;
    listModel_->setData(listModel_->index(static_cast<int>(row), 0), checked ? Qt::Checked : Qt::Unchecked,
                        Qt::CheckStateRole);
}

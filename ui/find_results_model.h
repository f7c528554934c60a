#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <cstddef>
#include <vector>

class FindJob;

// The match's place in the Text column's string: QPoint(start, length), in its characters.
inline constexpr int kMatchSpanRole = Qt::UserRole + 1;

// The matches a find has kept, one row each: file, line, column and the line or the part
// of it around the match. Rows are added as the window refreshes; the view asks only for
// the rows it draws, read from the job under its lock.
class FoundMatchesModel final : public QAbstractTableModel {
public:
    enum Field { FileField, LineField, ColumnField, TextField, FieldCount };
    explicit FoundMatchesModel(const FindJob& job, QObject* parent = nullptr) : QAbstractTableModel(parent), job_(job) {}

    // The job has kept count matches.
    void grow(std::size_t count);
    // The row of the first kept match of the file at that place in the job's files, if kept.
    int firstRowOfFile(std::size_t file) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const FindJob& job_;
    int rows_ = 0;
};

// The files a find has told that hold matches or could not be searched, each with its
// number of matches or why it was not searched; and the counts of all files told.
class FoundFilesModel final : public QAbstractTableModel {
public:
    enum Field { FileField, MatchesField, FieldCount };
    struct Totals {
        std::size_t told = 0;
        std::size_t withMatches = 0;
        std::size_t matches = 0;
        std::size_t failed = 0;   // could not be read, or gone
        std::size_t skipped = 0;  // binary
    };
    explicit FoundFilesModel(const FindJob& job, QObject* parent = nullptr) : QAbstractTableModel(parent), job_(job) {}

    // The job has told count files.
    void grow(std::size_t count);
    const Totals& totals() const { return totals_; }
    // The file's place in the job's files.
    std::size_t fileAt(int row) const { return shown_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const FindJob& job_;
    std::vector<std::size_t> shown_;  // places in the job's files
    Totals totals_;
};

// Draws the Text column with the match marked: bold on a yellow ground.
class MarkedMatchDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

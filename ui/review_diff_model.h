#pragma once

#include "ui/review_diff_text.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>
#include <map>
#include <vector>

// The shown diff's rows; the views ask only for the rows they draw. Unified, its columns are
// a change's check box, the old and the new line number and the text; side by side, the check
// box, the old number and text, then the new number and text.
class DiffModel final : public QAbstractTableModel {
public:
    enum UnifiedColumn { CheckColumn = 0, OldLineColumn = 1, NewLineColumn = 2, TextColumn = 3 };
    enum SideBySideColumn { LeftLineColumn = 1, LeftTextColumn = 2, RightLineColumn = 3, RightTextColumn = 4 };
    // The changed characters of a text cell: a QList<QPoint> of (from, to) in its shown text.
    static constexpr int MarkedRangesRole = Qt::UserRole + 1;
    // A cell's DiffRowKind, as an int.
    static constexpr int RowKindRole = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    // accepted: the shown file's choice of changes, which the check boxes set; it outlives the diff shown.
    void showDiff(ReviewDiff diff, bool sideBySide, std::vector<bool>* accepted);
    bool sideBySide() const { return sideBySide_; }
    // Told of each change's box the user sets.
    std::function<void()> onAcceptedChanged;
    // The longest shown text of a text column.
    QString widestText(int column) const;
    std::size_t largestLine() const { return largestLine_; }
    // Every change's box has changed from outside (the file's box).
    void acceptedChanged();
    // The box of the change a row belongs to; invalid for a row of no change.
    QModelIndex changeBoxOf(int row) const;

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const std::vector<DiffRow>& rows() const { return sideBySide_ ? diff_.sideBySide : diff_.unified; }
    // The side a cell shows, and whether it is the before side.
    const DiffSide& sideOf(const QModelIndex& index, bool& before) const;
    QVariant marks(const QModelIndex& index) const;

    ReviewDiff diff_;
    bool sideBySide_ = false;
    std::vector<bool>* accepted_ = nullptr;
    std::size_t largestLine_ = 0;
    std::vector<int> widest_;                                // of each text column, the row of its longest text
    mutable std::map<std::pair<int, int>, QVariant> marks_;  // measured as the rows come in sight
};

// Draws a text cell with its changed characters on a stronger colour.
class MarkedTextDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

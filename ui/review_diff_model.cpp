#include "ui/review_diff_model.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPoint>

#include <algorithm>

namespace {

QColor BackgroundOf(DiffRowKind kind)
{
    switch (kind) {
    case DiffRowKind::Removed: return QColor(255, 220, 220);
    case DiffRowKind::Added: return QColor(215, 245, 215);
    case DiffRowKind::Hunk: return QColor(220, 230, 250);
    case DiffRowKind::Filler: return QColor(235, 235, 235);
    case DiffRowKind::Note: return QColor(255, 245, 200);
    case DiffRowKind::Context: break;
    }
    return {};
}

QColor MarkOf(DiffRowKind kind) { return kind == DiffRowKind::Removed ? QColor(245, 160, 160) : QColor(150, 225, 150); }

}  // namespace

void DiffModel::showDiff(ReviewDiff diff, bool sideBySide, std::vector<bool>* accepted)
{
    beginResetModel();
    diff_ = std::move(diff);
    sideBySide_ = sideBySide;
    accepted_ = accepted;
    marks_.clear();
    largestLine_ = 0;
    widest_.assign(static_cast<std::size_t>(columnCount({})), -1);
    std::vector<qsizetype> longest(widest_.size(), -1);
    const auto measure = [&](int column, int row, qsizetype size) {
        if (size > longest[static_cast<std::size_t>(column)]) {
            longest[static_cast<std::size_t>(column)] = size;
            widest_[static_cast<std::size_t>(column)] = row;
        }
    };
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const DiffRow& row = rows()[i];
        const int at = static_cast<int>(i);
        largestLine_ = std::max({largestLine_, row.before.line, row.after.line});
        if (sideBySide_) {
            measure(LeftTextColumn, at, row.before.text.size());
            measure(RightTextColumn, at, row.after.text.size());
        } else {
            measure(TextColumn, at, row.before.text.size() + row.after.text.size() + 1);
        }
    }
    endResetModel();
}

QString DiffModel::widestText(int column) const
{
    if (column < 0 || static_cast<std::size_t>(column) >= widest_.size() ||
        widest_[static_cast<std::size_t>(column)] < 0)
        return {};
    return index(widest_[static_cast<std::size_t>(column)], column).data().toString();
}

void DiffModel::acceptedChanged()
{
    if (rowCount({}) > 0)
        emit dataChanged(index(0, CheckColumn), index(rowCount({}) - 1, CheckColumn), {Qt::CheckStateRole});
}

QModelIndex DiffModel::changeBoxOf(int row) const
{
    // A change's rows follow its first one, which holds the box, without a row of context between.
    for (; row >= 0 && row < rowCount({}); --row) {
        const DiffRow& shown = rows()[static_cast<std::size_t>(row)];
        const bool changed = shown.before.kind == DiffRowKind::Removed || shown.after.kind == DiffRowKind::Added;
        if (!changed)
            return {};
        if (shown.stretch)
            return index(row, CheckColumn);
    }
    return {};
}

int DiffModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows().size());
}

int DiffModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return sideBySide_ ? RightTextColumn + 1 : TextColumn + 1;
}

const DiffSide& DiffModel::sideOf(const QModelIndex& index, bool& before) const
{
    const DiffRow& row = rows()[static_cast<std::size_t>(index.row())];
    if (sideBySide_) {
        before = index.column() <= LeftTextColumn;
        return before ? row.before : row.after;
    }
    if (index.column() == OldLineColumn || index.column() == NewLineColumn)
        before = index.column() == OldLineColumn;
    else
        before = UnifiedRowKind(row) != DiffRowKind::Added;
    return before ? row.before : row.after;
}

QVariant DiffModel::marks(const QModelIndex& index) const
{
    const auto key = std::make_pair(index.row(), index.column());
    if (const auto kept = marks_.find(key); kept != marks_.end())
        return kept->second;
    const DiffRow& row = rows()[static_cast<std::size_t>(index.row())];
    QList<QPoint> ranges;
    if (row.pair) {
        const DiffRow& pair = rows()[*row.pair];
        bool before = false;
        const DiffSide& side = sideOf(index, before);
        const DiffSide& other = sideBySide_ ? (before ? row.after : row.before) : (before ? pair.after : pair.before);
        const int shift = sideBySide_ ? 0 : 1;  // past the unified row's sign
        for (const UnitRange& range : MarkedRanges(side.text, other.text, before))
            ranges.push_back(QPoint(static_cast<int>(range.from) + shift, static_cast<int>(range.to) + shift));
    }
    return marks_[key] = QVariant::fromValue(ranges);
}

QVariant DiffModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const DiffRow& row = rows()[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    if (column == CheckColumn) {
        if (role == Qt::CheckStateRole && row.stretch && accepted_ && *row.stretch < accepted_->size())
            return (*accepted_)[*row.stretch] ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::ToolTipRole && row.stretch)
            return QStringLiteral("Write this change");
        return {};
    }
    bool before = false;
    const DiffSide& side = sideOf(index, before);
    const bool isText = sideBySide_ ? (column == LeftTextColumn || column == RightTextColumn) : column == TextColumn;
    const DiffRowKind kind = sideBySide_ ? side.kind : UnifiedRowKind(row);
    switch (role) {
    case Qt::DisplayRole:
        if (isText)
            return sideBySide_ ? side.text : UnifiedRowText(row);
        return side.line > 0 ? QVariant(QString::number(side.line)) : QVariant();
    case Qt::BackgroundRole: {
        const QColor background = BackgroundOf(kind);
        return background.isValid() ? QVariant(background) : QVariant();
    }
    case Qt::ForegroundRole: return isText ? QVariant() : QVariant(QColor(Qt::gray));
    case Qt::TextAlignmentRole: return isText ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    case MarkedRangesRole: return isText ? marks(index) : QVariant();
    case RowKindRole: return static_cast<int>(kind);
    default: break;
    }
    return {};
}

bool DiffModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != CheckColumn || role != Qt::CheckStateRole || !accepted_)
        return false;
    const DiffRow& row = rows()[static_cast<std::size_t>(index.row())];
    if (!row.stretch || *row.stretch >= accepted_->size())
        return false;
    (*accepted_)[*row.stretch] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    if (onAcceptedChanged)
        onAcceptedChanged();
    return true;
}

Qt::ItemFlags DiffModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == CheckColumn && rows()[static_cast<std::size_t>(index.row())].stretch)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void MarkedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(2, 0, -6, 0);
    const QFontMetrics metrics(item.font);
    const auto kind = static_cast<DiffRowKind>(index.data(DiffModel::RowKindRole).toInt());
    painter->save();
    painter->setClipRect(option.rect);
    for (const QPoint& range : index.data(DiffModel::MarkedRangesRole).value<QList<QPoint>>()) {
        const int left = metrics.horizontalAdvance(text.left(range.x()));
        const int width = metrics.horizontalAdvance(text.mid(range.x(), range.y() - range.x()));
        painter->fillRect(QRect(area.left() + left, option.rect.top(), std::max(width, 2), option.rect.height()),
                          MarkOf(kind));
    }
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(item.font);
    painter->drawText(area, static_cast<int>(item.displayAlignment) | Qt::TextSingleLine, text);
    painter->restore();
}

/*
 * Paints and sizes a two-column table so that it behaves as a list of rows. Widths meet in
 * statusWidth_: new texts, a width set from outside or a dragged header line update it, and
 * fitColumns then divides the viewport between the columns. Keyboard moves and clicks are both
 * steered to the path column, and the delegate frames the row that holds the current index. Drag
 * and drop events share one filter, which reduces them to local paths.
 */
#include "ui/file_list_view.h"

#include "ui/file_list_model.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kPathColumn = 0;
constexpr int kStatusColumn = 1;
constexpr int kNarrowestPathColumn = 120;

// Draws cells without the focus frame of one cell; the current row gets a frame
// across its whole width instead while the list has the focus.
class RowFocusDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        const QVariant status = index.data(kStatusRole);
        // Only this copy of the option is recoloured, so the row's frame below keeps the normal
        // text colour.
        if (status.isValid() && NeedsAttention(static_cast<RowStatus>(status.toInt())))
            cell.palette.setColor(QPalette::Text, AttentionColour(static_cast<RowStatus>(status.toInt()), option.palette));
        // The view marks just the current cell with State_HasFocus. The other cells of the row
        // find out by comparing their row with the view's current index, which relies on the
        // delegate being used by an item view.
        const bool focusedRow = option.state & QStyle::State_HasFocus
                                || (cell.widget && cell.widget->hasFocus()
                                    && static_cast<const QAbstractItemView*>(cell.widget)->currentIndex().row()
                                           == index.row());
        // Cleared before the base class paints, or the style would draw its frame around the
        // single cell.
        cell.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cell, index);
        if (!focusedRow || !(option.state & QStyle::State_Active))
            return;
        const QRect r = option.rect;
        // Each cell draws its own part of the frame: of two columns, column 0 draws top, bottom
        // and left, column 1 draws top, bottom and right, and together they read as one box.
        const bool first = index.column() == 0;
        const bool last = index.column() == index.model()->columnCount() - 1;
        painter->save();
        QPen pen(option.palette.color(QPalette::Text));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (first)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        if (last)
            painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }
};

// Null data gives an empty list, and in a mixed drag the addresses that are not local are dropped.
// All three drag handlers use this, so what is accepted on entry is also accepted on drop.
QStringList LocalPathsOf(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr)
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

}  // namespace

FileListView::FileListView(QWidget* parent) : QTableView(parent)
{
    // The view does not take ownership of a delegate; the parent given here is what deletes it.
    setItemDelegate(new RowFocusDelegate(this));
    setTextElideMode(Qt::ElideMiddle);
    setTabKeyNavigation(false);  // Tab leaves the list instead of walking its cells
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Changes of the status column are ignored here: it is the stretched last section and also
    // changes as a result of other resizes.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int newWidth) {
        if (column == kPathColumn)
            pathColumnResized(newWidth);
    });
}

void FileListView::setStatusTexts(const QStringList& texts)
{
    statusTexts_ = texts;
    // New texts can widen the column but not narrow it: at 150, texts that need 110 leave it
    // alone, while texts that need 180 raise it to 180.
    statusWidth_ = std::max(statusWidth_, fittedStatusWidth());
    fitColumns();
}

// Computed afresh on each call, so it follows the current font and style. With a widest text of
// 70, an icon of 16 and a focus margin of 2 this gives 70 + 16 + 4, plus margins of 2 * 3 + 1,
// plus 4, so 101, unless the header needs more.
int FileListView::fittedStatusWidth() const
{
    int widest = 0;
    for (const QString& text : statusTexts_)
        widest = std::max(widest, fontMetrics().horizontalAdvance(text));
    // Room for the picture that failed and skipped rows show beside their status.
    widest += style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) + 4;
    // The item's text margins on both sides, as the style draws them, and the grid line.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    const int header = model() ? horizontalHeader()->sectionSizeHint(kStatusColumn) : 0;
    return std::max(widest + margins + 4, header);
}

void FileListView::setStatusColumnWidth(int width)
{
    // A width set before there is a model is kept and takes effect at the next fit.
    statusWidth_ = std::max(width, fittedStatusWidth());
    fitColumns();
}

void FileListView::fitColumns()
{
    if (model() == nullptr || model()->columnCount() <= kStatusColumn)
        return;
    const int room = viewport()->width();
    // With 600 of room, a fitted width of 90 and a wish for 200, the columns become 400 and 200; a
    // wish for 550 is cut to 480, leaving the path 120. The wish itself stays in statusWidth_ and
    // returns when the window widens. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp requires.
    const int status = std::clamp(statusWidth_, fittedStatusWidth(), std::max(fittedStatusWidth(), room - kNarrowestPathColumn));
    // setColumnWidth reports back through sectionResized at once. Without the flag that would
    // count as a drag by the user, overwrite statusWidth_ and start another fit.
    fitting_ = true;
    setColumnWidth(kPathColumn, std::max(kNarrowestPathColumn, room - status));
    setColumnWidth(kStatusColumn, status);
    fitting_ = false;
    // The scroll range follows at once, so the list can never be scrolled sideways.
    updateGeometries();
}

// In a viewport of 600, dragging the path to 450 gives the status 150. Dragging it to 580 with a
// fitted width of 90 stores 90, and the fit pulls the path back to 510.
void FileListView::pathColumnResized(int newWidth)
{
    if (fitting_)
        return;
    // The user moved the line between the columns: the Status column takes the rest.
    statusWidth_ = std::max(fittedStatusWidth(), viewport()->width() - newWidth);
    fitColumns();
}

void FileListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

// Each valid result for Home, End and the default moves lies in the path column. Left and Right
// return the current index unchanged, or the first row when nothing is current yet.
QModelIndex FileListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int rows = model() ? model()->rowCount() : 0;
    if (rows == 0)
        return {};
    switch (cursorAction) {
    case MoveHome:
        return model()->index(0, kPathColumn);
    case MoveEnd:
        return model()->index(rows - 1, kPathColumn);
    case MoveLeft:
    case MoveRight:
        return currentIndex().isValid() ? currentIndex() : model()->index(0, kPathColumn);
    default: {
        // The base class works out the row, for example for a page up or down; only its column is
        // replaced.
        const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
        return next.isValid() ? model()->index(next.row(), kPathColumn) : next;
    }
    }
}

void FileListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The row is current, not a cell: a click on the status makes the path's cell current,
    // so that typing finds paths and no key moves across the row.
    if (current.isValid() && current.column() != kPathColumn) {
        // This calls currentChanged again with the path's cell, and that inner call reaches the
        // base class. NoUpdate leaves the selection as it was.
        selectionModel()->setCurrentIndex(current.siblingAtColumn(kPathColumn), QItemSelectionModel::NoUpdate);
        return;
    }
    QTableView::currentChanged(current, previous);
}

void FileListView::keyPressEvent(QKeyEvent* event)
{
    // With Ctrl or Shift held, Delete goes on to the base class instead.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit deleteKeyPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// The base class is not called, because it would ask the model whether it takes the data.
void FileListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (LocalPathsOf(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (LocalPathsOf(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FileListView::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalPathsOf(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    // The source of the drag is told that this was a copy, even if it proposed a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit pathsDropped(paths);
}

QColor AttentionColour(RowStatus status, const QPalette& palette)
{
    // Lightness runs from 0 to 255, so a white page (255) gets the dark colours and a page of grey
    // 30 the light ones. Any status other than Failed gets amber; callers ask NeedsAttention
    // first.
    const bool darkPage = palette.color(QPalette::Base).lightness() < 128;
    if (status == RowStatus::Failed)
        return darkPage ? QColor(0xff, 0x8a, 0x80) : QColor(0xb0, 0x00, 0x20);
    return darkPage ? QColor(0xff, 0xd5, 0x4f) : QColor(0x7a, 0x52, 0x00);
}


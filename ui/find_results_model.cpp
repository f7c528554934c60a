#include "ui/find_results_model.h"

#include "ui/run_job/find_job.h"

#include <QApplication>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <climits>

namespace {

const QString kCut = QStringLiteral("\u2026");

QString FromUtf8(std::string_view bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// The excerpt as the Text column shows it, a cut marked by an ellipsis, and the match's
// place in it; tabs and other control characters show as spaces.
std::pair<QString, QPoint> ShownExcerpt(const KeptMatch& match)
{
    const std::string_view excerpt = match.excerpt;
    const std::size_t begin = std::min(match.inExcerpt.begin, excerpt.size());
    const std::size_t end = std::clamp(match.inExcerpt.end, begin, excerpt.size());
    QString text = match.cutBefore ? kCut : QString();
    text += FromUtf8(excerpt.substr(0, begin));
    const auto start = static_cast<int>(text.size());
    text += FromUtf8(excerpt.substr(begin, end - begin));
    const auto length = static_cast<int>(text.size()) - start;
    text += FromUtf8(excerpt.substr(end));
    if (match.cutAfter)
        text += kCut;
    for (QChar& c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return {text, QPoint(start, length)};
}

QString PathOf(const KeptMatches& kept, const std::string& pathBeingTold, std::size_t file)
{
    return QString::fromStdString(file < kept.files().size() ? kept.files()[file].path : pathBeingTold);
}

QString NotSearchedText(const FileFound& found)
{
    const QString reason = QString::fromStdString(found.reason);
    return found.kind == FileFound::Kind::Missing ? QStringLiteral("gone: ") + reason
                                                  : QStringLiteral("not searched: ") + reason;
}

}  // namespace

void FoundMatchesModel::grow(std::size_t count)
{
    const int rows = static_cast<int>(std::min<std::size_t>(count, INT_MAX));
    if (rows <= rows_)
        return;
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
}

int FoundMatchesModel::firstRowOfFile(std::size_t file) const
{
    return job_.read([&](const KeptMatches& kept, const std::string&) {
        const auto& matches = kept.matches();
        const auto end = matches.begin() + rows_;
        const auto first = std::lower_bound(matches.begin(), end, file,
                                            [](const KeptMatch& match, std::size_t f) { return match.file < f; });
        return first != end && first->file == file ? static_cast<int>(first - matches.begin()) : -1;
    });
}

int FoundMatchesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int FoundMatchesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FieldCount; }

QVariant FoundMatchesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_)
        return {};
    if (role == Qt::TextAlignmentRole && (index.column() == LineField || index.column() == ColumnField))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != kMatchSpanRole && role != Qt::ToolTipRole)
        return {};
    return job_.read([&](const KeptMatches& kept, const std::string& pathBeingTold) -> QVariant {
        const KeptMatch& match = kept.matches()[static_cast<std::size_t>(index.row())];
        switch (index.column()) {
        case FileField:
            return role == kMatchSpanRole ? QVariant() : QVariant(PathOf(kept, pathBeingTold, match.file));
        case LineField: return role == Qt::DisplayRole ? QVariant(qulonglong(match.line)) : QVariant();
        case ColumnField: return role == Qt::DisplayRole ? QVariant(qulonglong(match.column)) : QVariant();
        case TextField: {
            auto [text, span] = ShownExcerpt(match);
            return role == kMatchSpanRole ? QVariant(span) : QVariant(text);
        }
        default: return {};
        }
    });
}

QVariant FoundMatchesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == ColumnField)
        return QStringLiteral("The match's first byte in the line's UTF-8 form, from 1, as rg --vimgrep counts");
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case FileField: return QStringLiteral("File");
    case LineField: return QStringLiteral("Line");
    case ColumnField: return QStringLiteral("Column");
    case TextField: return QStringLiteral("Text");
    default: return {};
    }
}

void FoundFilesModel::grow(std::size_t count)
{
    std::vector<std::size_t> fresh;
    job_.read([&](const KeptMatches& kept, const std::string&) {
        for (std::size_t file = totals_.told; file < std::min(count, kept.files().size()); ++file) {
            const FileFound& found = kept.files()[file].found;
            totals_.matches += found.matches;
            totals_.withMatches += found.matches > 0 ? 1 : 0;
            totals_.skipped += found.kind == FileFound::Kind::Skipped ? 1 : 0;
            const bool failed = found.kind == FileFound::Kind::Failed || found.kind == FileFound::Kind::Missing;
            totals_.failed += failed ? 1 : 0;
            if (found.matches > 0 || failed)
                fresh.push_back(file);
            totals_.told = file + 1;
        }
    });
    if (fresh.empty())
        return;
    const auto first = static_cast<int>(shown_.size());
    beginInsertRows({}, first, first + static_cast<int>(fresh.size()) - 1);
    shown_.insert(shown_.end(), fresh.begin(), fresh.end());
    endInsertRows();
}

int FoundFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int FoundFilesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FieldCount; }

QVariant FoundFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::TextAlignmentRole))
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == MatchesField ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    return job_.read([&](const KeptMatches& kept, const std::string&) -> QVariant {
        const SearchedFile& file = kept.files()[fileAt(index.row())];
        if (index.column() == FileField)
            return QString::fromStdString(file.path);
        if (file.found.kind != FileFound::Kind::Searched && file.found.kind != FileFound::Kind::Skipped)
            return NotSearchedText(file.found);
        return qulonglong(file.found.matches);
    });
}

QVariant FoundFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == FileField ? QStringLiteral("File") : QStringLiteral("Matches");
}

void MarkedMatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    const QPoint span = index.data(kMatchSpanRole).toPoint();
    item.text.clear();
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(3, 0, -3, 0);
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    const QColor plain = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QFont bold = item.font;
    bold.setBold(true);
    painter->save();
    painter->setClipRect(area);
    int x = area.left();
    const auto drawPart = [&](const QString& part, const QFont& font, const QColor& ink, const QColor& ground) {
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(part);
        const QRect box(x, area.top(), width, area.height());
        if (ground.isValid())
            painter->fillRect(box, ground);
        painter->setFont(font);
        painter->setPen(ink);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, part);
        x += width;
    };
    drawPart(text.left(span.x()), item.font, plain, {});
    drawPart(text.mid(span.x(), span.y()), bold, QColor(0, 0, 0), QColor(255, 214, 80));
    drawPart(text.mid(span.x() + span.y()), item.font, plain, {});
    painter->restore();
}

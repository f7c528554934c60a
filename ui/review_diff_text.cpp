#include "ui/review_diff_text.h"

#include "diff/unified_diff.h"
#include "document/decode.h"
#include "document/detect.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr const char* kBreaksOnly = "Only line breaks, the final line break or the encoding change in this file.";
// How much of a long line before its first change stays in sight.
constexpr std::size_t kLeadBeforeChange = 40;
constexpr char16_t kEllipsis = u'\u2026';

// The units a file's lines are cut in, as the run read it: by its mark, else by its reading.
LineUnits UnitsOf(std::string_view bytes, const EncodingChoice& encoding)
{
    if (bytes.starts_with("\xFF\xFE"))
        return LineUnits::Utf16LittleEndian;
    if (bytes.starts_with("\xFE\xFF"))
        return LineUnits::Utf16BigEndian;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return LineUnits::Bytes;
    switch (ReadingOf(bytes, encoding).kind) {
    case UnmarkedReading::Kind::Utf16LittleEndian: return LineUnits::Utf16LittleEndian;
    case UnmarkedReading::Kind::Utf16BigEndian: return LineUnits::Utf16BigEndian;
    default: break;
    }
    return LineUnits::Bytes;
}

// One version of the file as the run read it, line i for the i-th line of its stretches.
class DecodedSide {
public:
    // bytes outlive the side: it reads them in place, without a copy.
    DecodedSide(std::string_view bytes, const EncodingChoice& encoding)
    {
        FileBytes file;
        file.data = std::shared_ptr<const char[]>(std::shared_ptr<const char[]>(), bytes.data());
        file.size = bytes.size();
        document_ = DecodeAs(std::move(file), encoding).document;
        count_ = document_.buffer.count();
    }
    // A lone last byte of UTF-16 is no line of the text: it shows as nothing.
    std::u16string_view line(std::size_t i) const
    {
        return i < count_ ? document_.buffer.line(i) : std::u16string_view();
    }
    // The line's break as symbols, for a change of the break alone.
    std::u16string_view breakSymbol(std::size_t i) const
    {
        if (i >= count_ || (i + 1 == count_ && !document_.buffer.EndsWithBreak()))
            return {};
        switch (document_.buffer.lineBreak(i)) {
        case LineBreak::CRLF: return u"\u240D\u240A";
        case LineBreak::CR: return u"\u240D";
        default: break;
        }
        return u"\u240A";
    }

private:
    Document document_;
    std::size_t count_ = 0;
};

// The part of a line in sight from start on: tabs spread to their stops, a cut side an ellipsis.
QString Shown(std::u16string_view line, std::size_t start, std::u16string_view breakSymbol = {})
{
    start = std::min(start, line.size());
    const std::u16string_view part = line.substr(start, static_cast<std::size_t>(kShownLineUnits));
    QString shown;
    shown.reserve(static_cast<qsizetype>(part.size() + 2));
    if (start > 0)
        shown += QChar(kEllipsis);
    for (const char16_t unit : part) {
        if (unit == u'\t')
            shown += QString(kTabColumns - shown.size() % kTabColumns, QLatin1Char(' '));
        else
            shown += QChar(unit);
    }
    if (start + part.size() < line.size())
        shown += QChar(kEllipsis);
    for (const char16_t unit : breakSymbol)
        shown += QChar(unit);
    return shown;
}

// Where two versions of a long line are shown from: a little before their first difference.
std::size_t ShownFrom(std::u16string_view a, std::u16string_view b)
{
    const auto limit = static_cast<std::size_t>(kShownLineUnits);
    if (a.size() <= limit && b.size() <= limit)
        return 0;
    const auto differ =
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())), b.begin());
    const auto common = static_cast<std::size_t>(differ.first - a.begin());
    return common > kLeadBeforeChange ? common - kLeadBeforeChange : 0;
}

// Whether every stretch changes only breaks or bytes of the same text.
bool OnlyBreaksChange(const ChangeStretches& stretches, const DecodedSide& before, const DecodedSide& after)
{
    for (const ChangeBlock& block : stretches.blocks) {
        if (block.beforeEnd - block.beforeStart != block.afterEnd - block.afterStart)
            return false;
        for (std::size_t k = 0; k < block.beforeEnd - block.beforeStart; ++k)
            if (before.line(block.beforeStart + k) != after.line(block.afterStart + k))
                return false;
    }
    return true;
}

class RowMaker {
public:
    RowMaker(const DecodedSide& before, const DecodedSide& after, ReviewDiff& diff)
        : before_(before), after_(after), diff_(diff)
    {
    }

    void hunk(const DiffHunk& hunk)
    {
        diff_.unified.push_back({{DiffRowKind::Hunk, HunkHeaderText(hunk), 0}, {DiffRowKind::Hunk, {}, 0}, {}, {}});
        diff_.sideBySide.push_back(
            {{DiffRowKind::Hunk, QStringLiteral("@@ %1,%2").arg(hunk.beforeStart + 1).arg(hunk.beforeCount), 0},
             {DiffRowKind::Hunk, QStringLiteral("@@ %1,%2").arg(hunk.afterStart + 1).arg(hunk.afterCount), 0},
             {},
             {}});
        std::size_t i = hunk.beforeStart, j = hunk.afterStart;
        std::vector<std::size_t> removed, added;
        for (const HunkLine& line : hunk.lines) {
            if (line.kind == '-') {
                removed.push_back(i++);
            } else if (line.kind == '+') {
                added.push_back(j++);
            } else {
                change(removed, added);
                const QString text = Shown(before_.line(i), 0);
                diff_.unified.push_back(
                    {{DiffRowKind::Context, text, i + 1}, {DiffRowKind::Context, text, j + 1}, {}, {}});
                diff_.sideBySide.push_back(
                    {{DiffRowKind::Context, text, i + 1}, {DiffRowKind::Context, text, j + 1}, {}, {}});
                ++i, ++j;
            }
        }
        change(removed, added);
    }

private:
    static QString HunkHeaderText(const DiffHunk& hunk)
    {
        return QStringLiteral("@@ -%1,%2 +%3,%4 @@")
            .arg(hunk.beforeStart + 1)
            .arg(hunk.beforeCount)
            .arg(hunk.afterStart + 1)
            .arg(hunk.afterCount);
    }

    // One change: its removed lines, then its added ones; the k-th of each are a pair.
    void change(std::vector<std::size_t>& removed, std::vector<std::size_t>& added)
    {
        if (removed.empty() && added.empty())
            return;
        std::vector<QString> removedText(removed.size()), addedText(added.size());
        for (std::size_t k = 0; k < std::max(removed.size(), added.size()); ++k) {
            const bool paired = k < removed.size() && k < added.size();
            const std::u16string_view a = k < removed.size() ? before_.line(removed[k]) : std::u16string_view();
            const std::u16string_view b = k < added.size() ? after_.line(added[k]) : std::u16string_view();
            const std::size_t from = paired ? ShownFrom(a, b) : 0;
            const bool breakOnly = paired && a == b;
            if (k < removed.size())
                removedText[k] = Shown(a, from, breakOnly ? before_.breakSymbol(removed[k]) : std::u16string_view());
            if (k < added.size())
                addedText[k] = Shown(b, from, breakOnly ? after_.breakSymbol(added[k]) : std::u16string_view());
        }
        const std::size_t stretch = stretches_++;
        const std::size_t firstRemoved = diff_.unified.size(), firstAdded = firstRemoved + removed.size();
        for (std::size_t k = 0; k < removed.size(); ++k)
            diff_.unified.push_back({{DiffRowKind::Removed, removedText[k], removed[k] + 1},
                                     {},
                                     k == 0 ? std::optional(stretch) : std::nullopt,
                                     k < added.size() ? std::optional(firstAdded + k) : std::nullopt});
        for (std::size_t k = 0; k < added.size(); ++k)
            diff_.unified.push_back({{},
                                     {DiffRowKind::Added, addedText[k], added[k] + 1},
                                     removed.empty() && k == 0 ? std::optional(stretch) : std::nullopt,
                                     k < removed.size() ? std::optional(firstRemoved + k) : std::nullopt});
        for (std::size_t k = 0; k < std::max(removed.size(), added.size()); ++k) {
            DiffRow row;
            if (k < removed.size())
                row.before = {DiffRowKind::Removed, removedText[k], removed[k] + 1};
            if (k < added.size())
                row.after = {DiffRowKind::Added, addedText[k], added[k] + 1};
            if (k == 0)
                row.stretch = stretch;
            if (k < removed.size() && k < added.size())
                row.pair = diff_.sideBySide.size();
            diff_.sideBySide.push_back(std::move(row));
        }
        removed.clear();
        added.clear();
    }

    const DecodedSide& before_;
    const DecodedSide& after_;
    ReviewDiff& diff_;
    std::size_t stretches_ = 0;
};

}  // namespace

ChangeStretches ReviewStretches(std::string_view before, std::string_view after, const EncodingChoice& encoding)
{
    return StretchesOf(before, after, UnitsOf(before, encoding), UnitsOf(after, encoding));
}

ReviewDiff MakeReviewDiff(std::string_view beforeBytes, std::string_view afterBytes, const EncodingChoice& encoding)
{
    ReviewDiff diff;
    if (beforeBytes == afterBytes)
        return diff;
    const DecodedSide before(beforeBytes, encoding), after(afterBytes, encoding);
    // The changes are those Apply takes; the decoded sides only show them.
    const ChangeStretches stretches = ReviewStretches(beforeBytes, afterBytes, encoding);
    diff.stretches = stretches.blocks.size();
    if (OnlyBreaksChange(stretches, before, after)) {
        const QString note = QString::fromLatin1(kBreaksOnly);
        diff.unified.push_back({{DiffRowKind::Note, note, 0}, {DiffRowKind::Note, {}, 0}, {}, {}});
        diff.sideBySide.push_back({{DiffRowKind::Note, note, 0}, {DiffRowKind::Note, {}, 0}, {}, {}});
        return diff;
    }
    RowMaker rows(before, after, diff);
    for (const DiffHunk& hunk : MakeHunks(stretches.before, stretches.after, stretches.blocks))
        rows.hunk(hunk);
    return diff;
}

DiffRowKind UnifiedRowKind(const DiffRow& row)
{
    return row.before.kind == DiffRowKind::Filler ? row.after.kind : row.before.kind;
}

QString UnifiedRowText(const DiffRow& row)
{
    switch (UnifiedRowKind(row)) {
    case DiffRowKind::Removed: return QLatin1Char('-') + row.before.text;
    case DiffRowKind::Added: return QLatin1Char('+') + row.after.text;
    case DiffRowKind::Context: return QLatin1Char(' ') + row.before.text;
    default: break;
    }
    return row.before.text;
}

std::vector<UnitRange> MarkedRanges(const QString& text, const QString& pair, bool changedBefore)
{
    const std::u16string_view self(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
    const std::u16string_view other(reinterpret_cast<const char16_t*>(pair.utf16()),
                                    static_cast<std::size_t>(pair.size()));
    return changedBefore ? CharactersChanged(self, other).before : CharactersChanged(other, self).after;
}

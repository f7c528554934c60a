#include "ui/review_diff_text.h"

#include "platform/utf8.h"
#include "document/document_io.h"
#include "diff/unified_diff.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kBreaksOnly = "Only line breaks, the final line break or the encoding change in this file.";

// The file's lines as UTF-8, decoded by its byte-order mark.
std::vector<std::string> DecodedLines(std::string_view bytes)
{
    const LineBuffer buffer = DecodeDocument(bytes);
    std::vector<std::string> lines(buffer.count());
    for (std::size_t i = 0; i < buffer.count(); ++i)
        AppendUtf16AsUtf8(lines[i], buffer.line(i));
    return lines;
}


struct DecodedDiff {
    std::vector<std::string> before, after;  // decoded lines, kept for the views into them
    std::vector<DiffHunk> hunks;
    bool codePage = false;  // lines are the file's own bytes in the system's code page

    QString shown(std::string_view line) const
    {
        const auto size = static_cast<qsizetype>(line.size());
        return codePage ? QString::fromLocal8Bit(line.data(), size) : QString::fromUtf8(line.data(), size);
    }
};

bool IsUtf16(std::string_view bytes)
{
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// A CR alone ends a line in the file but not for the byte comparison.
bool HasLoneCr(std::string_view bytes)
{
    for (std::size_t at = bytes.find('\r'); at != std::string_view::npos; at = bytes.find('\r', at + 1))
        if (at + 1 == bytes.size() || bytes[at + 1] != '\n')
            return true;
    return false;
}

// A line as stored, without its break.
std::string_view WithoutBreak(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

void Decode(std::string_view beforeBytes, std::string_view afterBytes, DecodedDiff& diff)
{
    if (!IsUtf16(beforeBytes) && !IsUtf16(afterBytes) && !HasLoneCr(beforeBytes) && !HasLoneCr(afterBytes)) {
        std::vector<std::string_view> a = PatchLines(beforeBytes), b = PatchLines(afterBytes);
        for (auto* lines : {&a, &b})
            for (std::string_view& line : *lines)
                line = WithoutBreak(line);
        diff.hunks = MakeHunks(a, b, DiffLines(a, b));
        diff.codePage = !beforeBytes.starts_with("\xEF\xBB\xBF");
        return;
    }
    diff.before = DecodedLines(beforeBytes);
    diff.after = DecodedLines(afterBytes);
    const std::vector<std::string_view> a(diff.before.begin(), diff.before.end()),
        b(diff.after.begin(), diff.after.end());
    diff.hunks = MakeHunks(a, b, DiffLines(a, b));
}

QString HunkHeader(const DiffHunk& hunk)
{
    return QStringLiteral("@@ -%1,%2 +%3,%4 @@")
        .arg(hunk.beforeStart + 1)
        .arg(hunk.beforeCount)
        .arg(hunk.afterStart + 1)
        .arg(hunk.afterCount);
}

}  // namespace

void DiffText::add(DiffRowKind kind, const QString& line)
{
    lines.push_back(line);
    kinds.push_back(kind);
}

DiffText UnifiedDiffText(std::string_view before, std::string_view after)
{
    DecodedDiff diff;
    Decode(before, after, diff);
    DiffText shown;
    for (const DiffHunk& hunk : diff.hunks) {
        shown.add(DiffRowKind::Hunk, HunkHeader(hunk));
        for (const HunkLine& line : hunk.lines) {
            const DiffRowKind kind = line.kind == '-'   ? DiffRowKind::Removed
                                     : line.kind == '+' ? DiffRowKind::Added
                                                        : DiffRowKind::Context;
            shown.add(kind, QChar(QLatin1Char(line.kind)) + diff.shown(line.text));
        }
    }
    if (diff.hunks.empty() && before != after)
        shown.add(DiffRowKind::Note, QString::fromLatin1(kBreaksOnly));
    return shown;
}

SideBySideDiffText SideBySideDiff(std::string_view before, std::string_view after)
{
    DecodedDiff diff;
    Decode(before, after, diff);
    SideBySideDiffText shown;
    const auto flush = [&](std::vector<std::string_view>& removed, std::vector<std::string_view>& added) {
        for (std::size_t i = 0; i < std::max(removed.size(), added.size()); ++i) {
            if (i < removed.size())
                shown.left.add(DiffRowKind::Removed, diff.shown(removed[i]));
            else
                shown.left.add(DiffRowKind::Filler, QString());
            if (i < added.size())
                shown.right.add(DiffRowKind::Added, diff.shown(added[i]));
            else
                shown.right.add(DiffRowKind::Filler, QString());
        }
        removed.clear();
        added.clear();
    };
    for (const DiffHunk& hunk : diff.hunks) {
        shown.left.add(DiffRowKind::Hunk, QStringLiteral("@@ %1,%2").arg(hunk.beforeStart + 1).arg(hunk.beforeCount));
        shown.right.add(DiffRowKind::Hunk, QStringLiteral("@@ %1,%2").arg(hunk.afterStart + 1).arg(hunk.afterCount));
        std::vector<std::string_view> removed, added;
        for (const HunkLine& line : hunk.lines) {
            if (line.kind == '-') {
                removed.push_back(line.text);
            } else if (line.kind == '+') {
                added.push_back(line.text);
            } else {
                flush(removed, added);
                shown.left.add(DiffRowKind::Context, diff.shown(line.text));
                shown.right.add(DiffRowKind::Context, diff.shown(line.text));
            }
        }
        flush(removed, added);
    }
    if (diff.hunks.empty() && before != after) {
        shown.left.add(DiffRowKind::Note, QString::fromLatin1(kBreaksOnly));
        shown.right.add(DiffRowKind::Note, QString());
    }
    return shown;
}

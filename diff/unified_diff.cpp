#include "diff/unified_diff.h"

#include <algorithm>
#include <cstdio>

std::vector<DiffHunk> MakeHunks(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after,
                                const std::vector<ChangeBlock>& blocks, std::size_t context)
{
    std::vector<DiffHunk> hunks;
    std::size_t first = 0;
    while (first < blocks.size()) {
        std::size_t last = first;
        while (last + 1 < blocks.size() && blocks[last + 1].beforeStart - blocks[last].beforeEnd <= 2 * context)
            ++last;
        DiffHunk hunk;
        const std::size_t lead = std::min(context, blocks[first].beforeStart);
        hunk.beforeStart = blocks[first].beforeStart - lead;
        hunk.afterStart = blocks[first].afterStart - lead;
        std::size_t i = hunk.beforeStart;
        for (std::size_t b = first; b <= last; ++b) {
            const ChangeBlock& block = blocks[b];
            for (; i < block.beforeStart; ++i)
                hunk.lines.push_back({' ', before[i]});
            for (; i < block.beforeEnd; ++i)
                hunk.lines.push_back({'-', before[i]});
            for (std::size_t j = block.afterStart; j < block.afterEnd; ++j)
                hunk.lines.push_back({'+', after[j]});
        }
        const std::size_t tailEnd = std::min(before.size(), i + context);
        for (; i < tailEnd; ++i)
            hunk.lines.push_back({' ', before[i]});
        hunk.beforeCount = i - hunk.beforeStart;
        std::size_t afterCount = 0;
        for (const HunkLine& line : hunk.lines)
            afterCount += line.kind != '-';
        hunk.afterCount = afterCount;
        hunks.push_back(std::move(hunk));
        first = last + 1;
    }
    return hunks;
}

std::vector<std::string_view> PatchLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, next - start));
        start = next;
    }
    return lines;
}

std::string DiffHeaderPath(const std::string& path)
{
    const bool plain = std::none_of(path.begin(), path.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F || c == '"' || c == '\\';
    });
    if (plain)
        return path;
    std::string quoted = "\"";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\t': quoted += "\\t"; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                char octal[5];
                std::snprintf(octal, sizeof octal, "\\%03o", byte);
                quoted += octal;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + '"';
}

namespace {

// GNU diff's range: "start" for one line, "start,count" otherwise; an empty range
// names the line before it.
std::string RangeText(std::size_t start, std::size_t count)
{
    if (count == 1)
        return std::to_string(start + 1);
    return std::to_string(count == 0 ? start : start + 1) + ',' + std::to_string(count);
}

}  // namespace

std::string HunkHeader(std::size_t beforeStart, std::size_t beforeCount, std::size_t afterStart,
                       std::size_t afterCount)
{
    return "@@ -" + RangeText(beforeStart, beforeCount) + " +" + RangeText(afterStart, afterCount) + " @@\n";
}

std::string UnifiedDiff(const std::string& path, std::string_view before, std::string_view after)
{
    if (before == after)
        return {};
    const std::vector<std::string_view> beforeLines = PatchLines(before), afterLines = PatchLines(after);
    const std::vector<DiffHunk> hunks = MakeHunks(beforeLines, afterLines, DiffLines(beforeLines, afterLines));
    const std::string header = DiffHeaderPath(path);
    std::string diff = "--- " + header + "\n+++ " + header + '\n';
    for (const DiffHunk& hunk : hunks) {
        diff += HunkHeader(hunk.beforeStart, hunk.beforeCount, hunk.afterStart, hunk.afterCount);
        for (const HunkLine& line : hunk.lines) {
            diff += line.kind;
            diff += line.text;
            if (line.text.empty() || line.text.back() != '\n')
                diff += kNoNewlineMarker;
        }
    }
    return diff;
}

std::size_t EditCount(std::string_view before, std::string_view after)
{
    if (before == after)
        return 0;
    return DiffLines(PatchLines(before), PatchLines(after)).size();
}

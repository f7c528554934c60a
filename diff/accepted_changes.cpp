#include "diff/accepted_changes.h"

#include <algorithm>
#include <cstdint>

namespace {

// The code unit at byte i of UTF-16 text (i + 1 in range).
std::uint16_t UnitAt(std::string_view bytes, std::size_t i, bool bigEndian)
{
    const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<std::uint16_t>(bigEndian ? first << 8 | second : second << 8 | first);
}

std::vector<std::string_view> ByteLines(std::string_view bytes)
{
    constexpr std::size_t npos = std::string_view::npos;
    std::vector<std::string_view> lines;
    // The next CR and LF at or after start, each looked for again only once passed.
    std::size_t start = 0, cr = bytes.find('\r'), lf = bytes.find('\n');
    while (start < bytes.size()) {
        if (cr != npos && cr < start)
            cr = bytes.find('\r', start);
        if (lf != npos && lf < start)
            lf = bytes.find('\n', start);
        std::size_t end = std::min(cr, lf);
        if (end == npos)
            end = bytes.size();
        else if (end == cr && cr + 1 == lf)
            end += 2;
        else
            end += 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::vector<std::string_view> UnitLines(std::string_view bytes, bool bigEndian)
{
    constexpr std::uint16_t kCr = 0x0D, kLf = 0x0A;
    std::vector<std::string_view> lines;
    std::size_t start = 0, at = 0;
    while (at + 1 < bytes.size()) {
        const std::uint16_t unit = UnitAt(bytes, at, bigEndian);
        at += 2;
        if (unit != kCr && unit != kLf)
            continue;
        if (unit == kCr && at + 1 < bytes.size() && UnitAt(bytes, at, bigEndian) == kLf)
            at += 2;
        lines.push_back(bytes.substr(start, at - start));
        start = at;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

}  // namespace

std::vector<std::string_view> BrokenLines(std::string_view bytes, LineUnits units)
{
    switch (units) {
    case LineUnits::Bytes: break;
    case LineUnits::Utf16LittleEndian: return UnitLines(bytes, false);
    case LineUnits::Utf16BigEndian: return UnitLines(bytes, true);
    }
    return ByteLines(bytes);
}

ChangeStretches StretchesOf(std::string_view before, std::string_view after, LineUnits beforeUnits,
                            LineUnits afterUnits)
{
    ChangeStretches stretches{BrokenLines(before, beforeUnits), BrokenLines(after, afterUnits), {}};
    if (before != after)
        stretches.blocks = DiffLines(stretches.before, stretches.after);
    return stretches;
}

std::string AcceptedBytes(const ChangeStretches& stretches, const std::vector<bool>& accepted)
{
    std::string bytes;
    const auto append = [&bytes](const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
        // The lines of one side lie one after another in its bytes.
        if (from < to)
            bytes.append(lines[from].data(),
                         static_cast<std::size_t>(lines[to - 1].data() + lines[to - 1].size() - lines[from].data()));
    };
    std::size_t next = 0;  // the first line of before not yet written
    for (std::size_t b = 0; b < stretches.blocks.size(); ++b) {
        const ChangeBlock& block = stretches.blocks[b];
        append(stretches.before, next, block.beforeStart);
        if (b < accepted.size() && accepted[b])
            append(stretches.after, block.afterStart, block.afterEnd);
        else
            append(stretches.before, block.beforeStart, block.beforeEnd);
        next = block.beforeEnd;
    }
    append(stretches.before, next, stretches.before.size());
    return bytes;
}

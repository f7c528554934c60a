#include "run/found_lines_spool.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A line is its number, its text's size and its matches' count, then the text, then each
// match's begin and end.
constexpr std::size_t kHeadBytes = 3 * sizeof(std::uint64_t);

void AppendNumber(std::string& out, std::uint64_t number)
{
    char bytes[sizeof number];
    std::memcpy(bytes, &number, sizeof number);
    out.append(bytes, sizeof number);
}

std::uint64_t NumberAt(const std::string& bytes, std::size_t at)
{
    std::uint64_t number = 0;
    std::memcpy(&number, bytes.data() + at, sizeof number);
    return number;
}

}  // namespace

void FoundLinesSpool::add(const FoundLine& line)
{
    std::string head;
    AppendNumber(head, line.number);
    AppendNumber(head, line.text.size());
    AppendNumber(head, line.matches.size());
    std::string matches;
    for (const ByteSpan& match : line.matches) {
        AppendNumber(matches, match.begin);
        AppendNumber(matches, match.end);
    }
    if (!spool_.append(head) || !spool_.append(line.text) || !spool_.append(matches))
        spool_.markIncomplete();
}

bool FoundLinesSpool::replay(const std::function<void(const FoundLine&)>& told) const
{
    std::string pending;  // bytes of the lines not yet told
    std::size_t start = 0;
    std::vector<ByteSpan> matches;
    const bool read = spool_.copyTo([&](std::string_view piece) {
        pending.append(piece);
        while (pending.size() - start >= kHeadBytes) {
            const std::uint64_t textSize = NumberAt(pending, start + 8);
            const std::uint64_t count = NumberAt(pending, start + 16);
            const std::size_t size = kHeadBytes + textSize + count * 2 * sizeof(std::uint64_t);
            if (pending.size() - start < size)
                break;
            const std::size_t matchesAt = start + kHeadBytes + textSize;
            matches.clear();
            for (std::size_t k = 0; k < count; ++k)
                matches.push_back({NumberAt(pending, matchesAt + 16 * k), NumberAt(pending, matchesAt + 16 * k + 8)});
            told({NumberAt(pending, start), std::string_view(pending).substr(start + kHeadBytes, textSize), matches});
            start += size;
        }
        // What was told goes, once it is most of what is held.
        if (start > pending.size() / 2) {
            pending.erase(0, start);
            start = 0;
        }
    });
    return read && spool_.whole();
}

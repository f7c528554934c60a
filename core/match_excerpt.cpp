#include "core/match_excerpt.h"

#include <algorithm>

namespace {

bool ContinuesACharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// A character is at most four bytes: a longer run of continuation bytes is cut where it stands.
constexpr std::size_t kMostContinuationBytes = 3;

}  // namespace

MatchExcerpt ExcerptAround(std::string_view line, ByteSpan match, std::size_t width)
{
    match.end = std::min(match.end, line.size());
    match.begin = std::min(match.begin, match.end);
    if (line.size() <= width)
        return {line, match, false, false};
    const std::size_t length = match.end - match.begin;
    std::size_t begin = match.begin;
    if (length < width) {
        begin -= std::min(match.begin, (width - length) / 2);
        begin = std::min(begin, line.size() - width);  // what the line lacks after the match goes before it
    }
    std::size_t end = begin + width;
    // Forward to the next character and back to the last whole one: neither passes a match's edge,
    // which starts a character.
    for (std::size_t step = 0; step < kMostContinuationBytes && ContinuesACharacter(line[begin]); ++step)
        ++begin;
    for (std::size_t step = 0; step < kMostContinuationBytes && end > begin && end < line.size() &&
                               ContinuesACharacter(line[end]);
         ++step)
        --end;
    const ByteSpan shown{std::clamp(match.begin, begin, end) - begin, std::clamp(match.end, begin, end) - begin};
    return {line.substr(begin, end - begin), shown, begin > 0, end < line.size()};
}

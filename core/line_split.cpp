#include "core/line_split.h"

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighs = 0x8080808080808080;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7F;

// The high bit of every byte of word that equals byte, and of no other.
std::uint64_t BytesEqual(std::uint64_t word, char byte)
{
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
    return ~(((x & kLows) + kLows) | x | kLows);
}

// How many bytes of a BytesEqual mask are flagged, without a popcount instruction.
std::size_t FlaggedBytes(std::uint64_t mask) { return static_cast<std::size_t>(((mask >> 7) * kOnes) >> 56); }

}  // namespace

// Eight bytes at a time: splitting a big file into lines is most of loading it.
const char* NextBreakByte(const char* from, const char* end)
{
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (end - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
        if (found != 0)
            return from + std::countr_zero(static_cast<unsigned>(found));
        from += 16;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        while (end - from >= 8) {
            std::uint64_t word;
            std::memcpy(&word, from, 8);
            const std::uint64_t lf = word ^ (kOnes * '\n'), cr = word ^ (kOnes * '\r');
            // The lowest flagged byte is always a true CR or LF.
            const std::uint64_t found = ((lf - kOnes) & ~lf & kHighs) | ((cr - kOnes) & ~cr & kHighs);
            if (found != 0)
                return from + (std::countr_zero(found) >> 3);
            from += 8;
        }
    }
    while (from < end && *from != '\n' && *from != '\r')
        ++from;
    return from;
}

const char* LastBreakByte(const char* from, const char* end)
{
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (end - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
        if (found != 0)
            return end - 16 + (31 - std::countl_zero(static_cast<std::uint32_t>(found)));
        end -= 16;
    }
#endif
    while (end > from) {
        --end;
        if (*end == '\n' || *end == '\r')
            return end;
    }
    return nullptr;
}

namespace {

#ifdef __SSE2__
// A build for no particular processor has no popcount instruction, and std::popcount is
// then a library call.
std::size_t BitsSet(std::uint64_t bits)
{
#ifdef __POPCNT__
    return static_cast<std::size_t>(std::popcount(bits));
#else
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::size_t>((bits * 0x0101010101010101u) >> 56);
#endif
}

// The bytes of 64 that equal byte, one bit each, the first byte's lowest.
std::uint64_t MaskOf64(const char* at, __m128i byte)
{
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
        mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, byte))))
                << (16 * part);
    }
    return mask;
}
#endif

}  // namespace

// A walk that passes lines over in bulk still counts them: 64 bytes at a time.
std::size_t CountLines(std::string_view text)
{
    if (text.empty())
        return 0;
    // Every LF and every CR ends a line, except a CR right before an LF.
    std::size_t breaks = 0;
    std::size_t i = 0;
    bool carriedCr = false;  // the last byte of the block before was a CR
#ifdef __SSE2__
    const __m128i lfs = _mm_set1_epi8('\n'), crs = _mm_set1_epi8('\r');
    for (; i + 64 <= text.size(); i += 64) {
        const std::uint64_t lf = MaskOf64(text.data() + i, lfs), cr = MaskOf64(text.data() + i, crs);
        const std::uint64_t crBeforeLf = (cr << 1 | (carriedCr ? 1 : 0)) & lf;
        // No byte is both: one count of the LFs that end a line and every CR.
        breaks += BitsSet((lf & ~crBeforeLf) | cr);
        carriedCr = (cr >> 63) != 0;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            const std::uint64_t lf = BytesEqual(word, '\n'), cr = BytesEqual(word, '\r');
            const std::uint64_t crBeforeLf = (cr << 8 | (carriedCr ? 0x80 : 0)) & lf;
            breaks += FlaggedBytes(lf) + FlaggedBytes(cr) - FlaggedBytes(crBeforeLf);
            carriedCr = (cr >> 63) != 0;
        }
    }
    if (carriedCr && i < text.size() && text[i] == '\n')
        --breaks;
    for (; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++breaks;
    const char last = text.back();
    return breaks + (last == '\n' || last == '\r' ? 0 : 1);
}

std::size_t EndOfLinesBefore(std::string_view bytes, std::size_t from, std::size_t to)
{
    const char* const lastBreak = LastBreakByte(bytes.data() + from, bytes.data() + to);
    if (lastBreak == nullptr)
        return from;
    std::size_t end = static_cast<std::size_t>(lastBreak - bytes.data()) + 1;
    if (*lastBreak == '\r' && end < bytes.size() && bytes[end] == '\n')
        ++end;
    return end;
}

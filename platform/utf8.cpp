/*
 * Converts between UTF-8 bytes and UTF-16 units in both directions. Each direction copies runs of
 * ASCII straight across and takes what lies between them one sequence or unit at a time. Bytes
 * that DecodeSequence refuses travel as lone low surrogates, which the way back turns into the
 * same bytes; this works because valid UTF-8 never decodes to a surrogate. The appending functions
 * leave what out already holds.
 */
#include "platform/utf8.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

// Only bytes from 0x80 up can fail to decode, so the escapes lie between 0xDC80 and 0xDCFF.
constexpr char16_t kEscapeBase = 0xDC00;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the valid sequence starting at bytes[i], with its code point; 0 when invalid.
std::size_t DecodeSequence(std::string_view bytes, std::size_t i, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length;
    char32_t minimum;
    // 0xC0 and 0xC1 could only start overlong forms and 0xF5 upwards would pass 0x10FFFF, so they
    // are refused in the last branch, like a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if (!IsContinuation(next))
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // The bytes E0 9F BF get this far but give 0x7FF, below the minimum for three bytes; taken as
    // valid, they would be written back as two bytes. ED A0 80 would give the surrogate 0xD800.
    if (codePoint < minimum || codePoint > 0x10FFFF || surrogate)
        return 0;
    return length;
}

void AppendCodePoint(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// How many units from the start are ASCII, checked eight bytes at a time.
template <typename Unit>
std::size_t AsciiPrefix(const Unit* units, std::size_t size)
{
    constexpr std::size_t perWord = 8 / sizeof(Unit);
    // The set bits are those no ASCII unit has: bit 7 of each byte, or bits 7 to 15 of each 16-bit
    // unit.
    constexpr std::uint64_t nonAscii = sizeof(Unit) == 1 ? 0x8080808080808080ULL : 0xFF80FF80FF80FF80ULL;
    std::size_t i = 0;
    for (; i + perWord <= size; i += perWord) {
        std::uint64_t word;
        std::memcpy(&word, units + i, 8);
        if (word & nonAscii)
            break;
    }
    // Finds the exact place inside the word that stopped the loop, or takes the short tail.
    // Without the unsigned cast, a signed char from 0x80 up would be negative and pass as ASCII.
    while (i < size && static_cast<std::make_unsigned_t<Unit>>(units[i]) < 0x80)
        ++i;
    return i;
}

}  // namespace

void AppendUtf8AsUtf16(std::u16string& out, std::string_view bytes)
{
    const std::size_t start = out.size();
    out.resize(start + bytes.size());  // never more units than bytes
    out.resize(start + DecodeUtf8Into(out.data() + start, bytes));
}

std::size_t DecodeUtf8Into(char16_t* const out, std::string_view bytes)
{
    char16_t* write = out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t ascii = AsciiPrefix(bytes.data() + i, bytes.size() - i);
        for (std::size_t k = 0; k < ascii; ++k)
            write[k] = static_cast<unsigned char>(bytes[i + k]);
        write += ascii;
        i += ascii;
        if (i == bytes.size())
            break;
        const auto byte = static_cast<unsigned char>(bytes[i]);
        char32_t codePoint = 0;
        const std::size_t length = DecodeSequence(bytes, i, codePoint);
        if (length == 0) {
            *write++ = static_cast<char16_t>(kEscapeBase + byte);
            // Only one byte is given up, so decoding starts again at the next: E2 82 41 becomes
            // 0xDCE2, 0xDC82 and the letter A.
            ++i;
        } else if (codePoint < 0x10000) {
            *write++ = static_cast<char16_t>(codePoint);
            i += length;
        } else {
            // 0x1F600 leaves 0xF600, which splits into 0x3D and 0x200 and is written as 0xD83D,
            // 0xDE00.
            codePoint -= 0x10000;
            *write++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
            *write++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
            i += length;
        }
    }
    return static_cast<std::size_t>(write - out);
}

void AppendUtf16AsUtf8(std::string& out, std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const std::size_t ascii = AsciiPrefix(text.data() + i, text.size() - i); ascii > 0) {
            const std::size_t start = out.size();
            out.resize(start + ascii);
            for (std::size_t k = 0; k < ascii; ++k)
                out[start + k] = static_cast<char>(text[i + k]);
            i += ascii;
            if (i == text.size())
                break;
        }
        const char16_t unit = text[i];
        // The pair is tried first: a unit such as 0xDC82 after a high surrogate is half of a
        // character, and stands for a raw byte only without one.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendCodePoint(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            out += static_cast<char>(unit - kEscapeBase);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            out += '?';
        } else {
            AppendCodePoint(out, unit);
        }
    }
}

std::u16string Utf8ToUtf16(std::string_view bytes)
{
    std::u16string text;
    AppendUtf8AsUtf16(text, bytes);
    return text;
}


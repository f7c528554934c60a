#include "platform/code_page.h"
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(std::string_view bytes)
{
    std::string out;
    // Two digits, a space and the closing zero; byte is unsigned, so FF does not print as
    // FFFFFFFF.
    char two[4];
    for (unsigned char byte : bytes) {
        std::snprintf(two, sizeof two, "%02X ", byte);
        out += two;
    }
    return out;
}

// Bytes, the units they decode to, and back: a byte outside a valid sequence is
// the unit U+DC00 + byte, and every row's bytes come back unchanged.
struct Case {
    const char* name;
    std::string bytes;
    std::u16string units;
};

// A broken sequence does not swallow what follows: in E2 C3 A9 the E2 alone becomes DCE2, and C3
// A9 still decodes to U+00E9. The literal "\x80" "a" is split because a hex escape would take the
// a as another digit.
const Case kCases[] = {
    {"ascii", "a", u"a"},
    {"two bytes, lowest", "\xC2\x80", u"\u0080"},
    {"two bytes, highest", "\xDF\xBF", u"\u07FF"},
    {"three bytes, lowest", "\xE0\xA0\x80", u"\u0800"},
    {"three bytes, highest", "\xEF\xBF\xBF", u"\uFFFF"},
    {"four bytes, lowest", "\xF0\x90\x80\x80", u"\U00010000"},
    {"four bytes, highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"below the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
    {"above the surrogates", "\xEE\x80\x80", u"\uE000"},
    {"overlong two bytes", "\xC0\x80", {0xDCC0, 0xDC80}},
    {"overlong two bytes, highest", "\xC1\xBF", {0xDCC1, 0xDCBF}},
    {"overlong three bytes", "\xE0\x9F\xBF", {0xDCE0, 0xDC9F, 0xDCBF}},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", {0xDCF0, 0xDC8F, 0xDCBF, 0xDCBF}},
    {"surrogate D800", "\xED\xA0\x80", {0xDCED, 0xDCA0, 0xDC80}},
    {"surrogate DFFF", "\xED\xBF\xBF", {0xDCED, 0xDCBF, 0xDCBF}},
    {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", {0xDCED, 0xDCA0, 0xDCBD, 0xDCED, 0xDCB8, 0xDC80}},
    {"above U+10FFFF", "\xF4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}},
    {"lead F5", "\xF5\x80\x80\x80", {0xDCF5, 0xDC80, 0xDC80, 0xDC80}},
    {"truncated two bytes at the end", "a\xC3", {u'a', 0xDCC3}},
    {"truncated three bytes at the end", "\xE2\x82", {0xDCE2, 0xDC82}},
    {"truncated four bytes at the end", "\xF0\x9F\x98", {0xDCF0, 0xDC9F, 0xDC98}},
    {"truncated before a line break", "\xE2\x82\r\n", {0xDCE2, 0xDC82, u'\r', u'\n'}},
    {"truncated before a lead", "\xE2\xC3\xA9", {0xDCE2, u'\u00e9'}},
    {"lone continuation", "\x80" "a", {0xDC80, u'a'}},
    {"sequence across the eight-byte ASCII step", "abcdefg\xC3\xA9", u"abcdefg\u00e9"},
    {"escape after the eight-byte ASCII step", "abcdefgh\xFF" "ij", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xDCFF, 'i', 'j'}},
};

TEST(Utf8, DecodesEveryBoundaryAndWritesTheSameBytesBack)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.units) << c.name;
        std::string back;
        AppendUtf16AsUtf8(back, c.units);
        EXPECT_EQ(Hex(back), Hex(c.bytes)) << c.name;
    }
}

TEST(Utf8, EveryHighByteAloneIsKept)
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        for (const std::string& bytes : {std::string(1, char(byte)), "x" + std::string(1, char(byte)) + "\r\n"}) {
            const std::u16string units = Utf8ToUtf16(bytes);
            // At most one ASCII character stands before the byte, and it is one unit, so both
            // searches must give the same index, 0 or 1.
            EXPECT_EQ(units.find(char16_t(0xDC00 + byte)), bytes.find(char(byte))) << Hex(bytes);
            std::string back;
            AppendUtf16AsUtf8(back, units);
            EXPECT_EQ(Hex(back), Hex(bytes));
        }
    }
}

TEST(Utf8, TextUtf8CannotHoldBecomesQuestionMarks)
{
    struct Row { const char* name; std::u16string units; std::string bytes; };
    const Row rows[] = {
        {"lone high surrogate", {0xD800, u'a'}, "?a"},
        {"high surrogate last", {u'a', 0xDBFF}, "a?"},
        {"lone low surrogate below the escapes", {0xDC00, 0xDC7F}, "??"},
        {"reversed pair", {0xDC00, 0xD800}, "??"},
        {"escape range ends", {0xDC80, 0xDCFF}, "\x80\xFF"},
        {"pair after ASCII", {u'a', u'b', u'c', u'd', 0xD83D, 0xDE00}, "abcd\xF0\x9F\x98\x80"},
    };
    for (const Row& r : rows) {
        std::string bytes;
        AppendUtf16AsUtf8(bytes, r.units);
        EXPECT_EQ(Hex(bytes), Hex(r.bytes)) << r.name;
    }
}

#ifndef _WIN32
std::u16string DecodeAnsi(std::string_view bytes)
{
    std::u16string text(bytes.size(), u'\0');
    text.resize(DecodeAnsiInto(text.data(), bytes));
    return text;
}

TEST(CodePage, IsUtf8KeepingEveryByte)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(DecodeAnsi(c.bytes), c.units) << c.name;
        std::string back;
        AppendUtf16AsAnsi(back, DecodeAnsi(c.bytes));
        EXPECT_EQ(Hex(back), Hex(c.bytes)) << c.name;
    }
    EXPECT_EQ(DecodeAnsi(""), u"");
}
#endif

}  // namespace

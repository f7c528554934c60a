#include "run/document_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::u16string>;

TEST(DocumentIo, DecodeByMarkAndSplitLines)
{
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
        bool endsWithBreak;
    };
    const Case cases[] = {
        {"CR LF with final break", "a\r\nb\r\n", {u"a", u"b"}, true},
        {"no final break", "a\r\nb", {u"a", u"b"}, false},
        {"empty file", "", {}, false},
        {"only a mark", "\xEF\xBB\xBF", {}, false},
        {"only CR LF", "\r\n", {u""}, true},
        {"mixed breaks", "a\rb\nc\r\n\rd", {u"a", u"b", u"c", u"", u"d"}, false},
        {"UTF-8 mark", "\xEF\xBB\xBF\xC3\xA9\n", {u"\u00e9"}, true},
        {"UTF-16LE", std::string("\xFF\xFE" "a\0\r\0\n\0\xe9\0", 10), {u"a", u"\u00e9"}, false},
        {"UTF-16BE", std::string("\xFE\xFF\0a\0\n", 6), {u"a"}, true},
        {"UTF-16LE lone last byte kept as a unit", "\xFF\xFE" "a", {u"a"}, false},
        {"invalid UTF-8 kept as escapes", "\xFF" "a", {u"\xDCFF" u"a"}, false},
    };
    for (const Case& c : cases) {
        const LineBuffer buffer = DecodeDocument(c.bytes);
        EXPECT_EQ(buffer.lines(), c.lines) << c.name;
        EXPECT_EQ(buffer.EndsWithBreak(), c.endsWithBreak) << c.name;
    }
}

TEST(DocumentIo, EncodeBothForms)
{
    EXPECT_EQ(EncodeDocument(LineBuffer({u"ab", u"c"}, false), true),
              std::string("\xFF\xFE" "a\0b\0\r\0\n\0c\0\r\0\n\0", 16));
    EXPECT_EQ(EncodeDocument(LineBuffer({u"ab", u"c"}, false), false), "ab\r\nc");
    EXPECT_EQ(EncodeDocument(LineBuffer({u"ab", u"c"}, true), false), "ab\r\nc\r\n");
    EXPECT_EQ(EncodeDocument(LineBuffer(), false), "");
    EXPECT_EQ(EncodeDocument(LineBuffer(), true), "\xFF\xFE");
    EXPECT_EQ(EncodeDocument(LineBuffer({u"\U0001F600", u"\xD800?"}, false), false), "\xF0\x9F\x98\x80\r\n??")
        << "a character UTF-8 cannot hold is written as ?";
}

TEST(DocumentIo, PlainRoundTripKeepsEveryByte)
{
    // CR and LF are left out because the plain form writes CR LF for any break, so a single one
    // would not come back as it was.
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n')
            everyByte += static_cast<char>(byte);
    // The second sample has sequences cut short, an encoded surrogate and an overlong form. A
    // decoder that replaced or dropped such bytes would fail here.
    const std::string samples[] = {
        everyByte + "\r\n" + everyByte,
        "\xC3\r\n\xE2\x82\r\n\xF0\x9F\x98\r\n\xED\xA0\x80\xC0\xAF\r\n",
        "plain \xC3\xA9 text\r\n",
        "\xF4\x90\x80\x80",  // above U+10FFFF
    };
    for (const std::string& bytes : samples)
        EXPECT_EQ(EncodeDocument(DecodeDocument(bytes), false), bytes);
}

}  // namespace

#include "code_page_text.h"
#include "document/decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::u16string>;

TEST(Decode, DecodeByMarkAndSplitLines)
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
        {"UTF-16LE lone last byte is no character", "\xFF\xFE" "a", {}, false},
        {"UTF-16BE lone last byte is no character", std::string("\xFE\xFF\0A\x42", 5), {u"A"}, false},
        {"UTF-16LE lone last byte is no break", std::string("\xFF\xFE" "a\0\n", 5), {u"a"}, false},
#ifdef _WIN32
        {"code page without a mark", "\xFF\x80" "a", {u"\u00FF\u20AC" u"a"}, false},
#else
        {"invalid UTF-8 kept as escapes", "\xFF" "a", {u"\xDCFF" u"a"}, false},
#endif
    };
    if (!code_page_text::Known())
        GTEST_SKIP() << code_page_text::UnknownReason();
    for (const Case& c : cases) {
        const LineBuffer buffer = DecodeDocument(c.bytes);
        EXPECT_EQ(buffer.lines(), c.lines) << c.name;
        EXPECT_EQ(buffer.EndsWithBreak(), c.endsWithBreak) << c.name;
    }
}

TEST(Decode, BinaryMeansANulNearTheStartWithoutAUtf16Mark)
{
    EXPECT_TRUE(LooksBinary(std::string("a\0b", 3)));
    EXPECT_TRUE(LooksBinary(std::string("\xEF\xBB\xBF\0", 4)));
    EXPECT_FALSE(LooksBinary(std::string("\xFF\xFE" "a\0", 4)));
    EXPECT_FALSE(LooksBinary(std::string("\xFE\xFF\0a", 4)));
    EXPECT_TRUE(LooksBinary(std::string(7999, 'a') + '\0'));
    EXPECT_FALSE(LooksBinary(std::string(8000, 'a') + '\0')) << "only the first 8,000 bytes are looked at";
}

}  // namespace

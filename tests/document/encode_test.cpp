#include "code_page_text.h"
#include "decoded.h"
#include "document/encode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(Encode, EncodeBothForms)
{
    if (!code_page_text::Known())
        GTEST_SKIP() << code_page_text::UnknownReason();
    EXPECT_EQ(EncodeDocument(LineBuffer({u"ab", u"c"}, false), SaveForm::Unicode),
              std::string("\xFF\xFE" "a\0b\0\r\0\n\0c\0\r\0\n\0", 16));
    EXPECT_EQ(EncodeDocument(LineBuffer({u"ab", u"c"}, false), SaveForm::Plain), "ab\r\nc");
    EXPECT_EQ(EncodeDocument(LineBuffer({u"ab", u"c"}, true), SaveForm::Plain), "ab\r\nc\r\n");
    EXPECT_EQ(EncodeDocument(LineBuffer(), SaveForm::Plain), "");
    EXPECT_EQ(EncodeDocument(LineBuffer(), SaveForm::Unicode), "\xFF\xFE");
#ifdef _WIN32
    EXPECT_EQ(EncodeDocument(LineBuffer({u"\u00E9\u20AC", u"\U0001F600", u"\xD800?"}, false), SaveForm::Plain),
              "\xE9\x80\r\n??\r\n??")
        << "what the code page cannot hold is written as ?";
#else
    EXPECT_EQ(EncodeDocument(LineBuffer({u"\U0001F600", u"\xD800?"}, false), SaveForm::Plain), "\xF0\x9F\x98\x80\r\n??")
        << "a character UTF-8 cannot hold is written as ?";
#endif
}

TEST(Encode, PlainRoundTripKeepsEveryByte)
{
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n')
            everyByte += static_cast<char>(byte);
    const std::string samples[] = {
        everyByte + "\r\n" + everyByte,
        "\xC3\r\n\xE2\x82\r\n\xF0\x9F\x98\r\n\xED\xA0\x80\xC0\xAF\r\n",
        "plain \xC3\xA9 text\r\n",
        "\xF4\x90\x80\x80",  // above U+10FFFF
    };
    for (const std::string& bytes : samples)
        EXPECT_EQ(EncodeDocument(DecodeDocument(bytes), SaveForm::Plain), bytes);
}

TEST(Encode, KeepFormatGivesBackEveryByteOfAnUneditedFile)
{
    const std::string samples[] = {
        "",
        "\xEF\xBB\xBF",
        "a\nb\r\nc\rd",
        "a\r\n\r\n\n\r\r\n",
        "no break at all",
        "\x80\xFE\xFF\r\n\xC3(\xED\xA0\x80\xF4\x90\x80\x80\n",
        "\xEF\xBB\xBF" "\xC3\xA9\xFF\r",
        std::string("\xFF\xFE" "a\0\r\0\n\0b\0\r\0", 12),
        std::string("\xFE\xFF\0a\0\n\0b", 8),
        std::string("\xFF\xFE" "a\0\n\0b", 7),  // a lone last byte
        std::string("\xFF\xFE" "a\0\n", 5),      // a lone last byte that reads as a break
        std::string("\xFF\xFE" "a\0\r\0\n", 7),  // ... or as the end of a CR LF
        std::string("\xFF\xFE\x00\xD8\n\0", 6),  // a lone surrogate
    };
    for (const std::string& bytes : samples)
        EXPECT_EQ(EncodeDocument(Decoded(bytes), SaveForm::KeepFormat), bytes) << testing::PrintToString(bytes);
}

TEST(Encode, KeepFormatEncodesOnlyEditedLines)
{
    Document cr = Decoded("one\rtwo\r\xFF");
    cr.buffer.setLine(1, u"2");
    EXPECT_EQ(EncodeDocument(cr, SaveForm::KeepFormat), "one\r2\r\xFF");

    Document wide = Decoded(std::string("\xFE\xFF\0a\0\r\0\n\0b", 10));
    wide.buffer.setLine(0, u"\u00e9");
    wide.buffer.insertLine(1, u"c");
    EXPECT_EQ(EncodeDocument(wide, SaveForm::KeepFormat), std::string("\xFE\xFF\0\xE9\0\r\0\n\0c\0\r\0\n\0b", 16));

    Document marked = Decoded("\xEF\xBB\xBFx\n");
    marked.buffer.setLine(0, u"\u00e9\xDCFF");
    EXPECT_EQ(EncodeDocument(marked, SaveForm::KeepFormat), "\xEF\xBB\xBF\xC3\xA9\xFF\n");
    if (code_page_text::Known()) {
        EXPECT_EQ(EncodeDocument(marked, SaveForm::Plain), code_page_text::Bytes("\xC3\xA9\xFF\r\n", "\xE9?\r\n"))
            << "the classic forms stay as they were";
    }
}

TEST(Encode, AUtf16FilesLoneLastByteIsWrittenBackLastInEveryForm)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::u16string> lastLine;  // the edit of the last line, if any
        std::string keep, plain, unicode;
    };
    using S = std::string;
    const Case cases[] = {
        {"LE unedited", S("\xFF\xFE" "c\0a\0t\0y", 9), std::nullopt, S("\xFF\xFE" "c\0a\0t\0y", 9), "caty",
         S("\xFF\xFE" "c\0a\0t\0\r\0\n\0y", 13)},
        {"LE last line edited", S("\xFF\xFE" "c\0a\0t\0y", 9), u"dog", S("\xFF\xFE" "d\0o\0g\0y", 9), "dogy",
         S("\xFF\xFE" "d\0o\0g\0\r\0\n\0y", 13)},
        {"BE unedited", S("\xFE\xFF\0A\x42", 5), std::nullopt, S("\xFE\xFF\0A\x42", 5), "AB",
         S("\xFF\xFE" "A\0\r\0\n\0\x42", 9)},
        {"BE last line edited", S("\xFE\xFF\0A\x42", 5), u"Z", S("\xFE\xFF\0Z\x42", 5), "ZB",
         S("\xFF\xFE" "Z\0\r\0\n\0\x42", 9)},
        {"LE tail after a final break, last line edited", S("\xFF\xFE" "a\0\n\0b", 7), u"c",
         S("\xFF\xFE" "c\0\n\0b", 7), "c\r\nb", S("\xFF\xFE" "c\0\r\0\n\0b", 9)},
        {"BE tail after CR LF, last line edited", S("\xFE\xFF\0a\0\r\0\n\x0A", 9), u"e",
         S("\xFE\xFF\0e\0\r\0\n\x0A", 9), "e\r\n\n", S("\xFF\xFE" "e\0\r\0\n\0\n", 9)},
        {"LE tail that looks like a break, last line edited", S("\xFF\xFE" "a\0\n", 5), u"b",
         S("\xFF\xFE" "b\0\n", 5), "b\n", S("\xFF\xFE" "b\0\r\0\n\0\n", 9)},
        {"only a mark and the tail", S("\xFF\xFE" "a", 3), std::nullopt, S("\xFF\xFE" "a", 3), "a",
         S("\xFF\xFE" "a", 3)},
    };
    for (const Case& c : cases) {
        Document document = Decoded(c.bytes);
        if (c.lastLine) {
            ASSERT_GT(document.buffer.count(), 0u) << c.name;
            document.buffer.setLine(document.buffer.count() - 1, *c.lastLine);
        }
        EXPECT_EQ(EncodeDocument(document, SaveForm::KeepFormat), c.keep) << c.name;
        EXPECT_EQ(EncodeDocument(document, SaveForm::Plain), c.plain) << c.name;
        EXPECT_EQ(EncodeDocument(document, SaveForm::Unicode), c.unicode) << c.name;
    }
}

}  // namespace

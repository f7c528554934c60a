#include "document/charset_text.h"
#include "iconv_oracle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A few lines of KOI8-R: each letter one byte, so that a piece's length is easy to count.
const std::string kUtf8 = "\xD0\xBF\xD1\x80\xD0\xB8\n\xD0\xB2\xD0\xB5\xD1\x82\n\n\xD0\xBC\xD0\xB8\xD1\x80";  // при\nвет\n\nмир
const std::string kKoi8 = "\xD0\xD2\xC9\n\xD7\xC5\xD4\n\n\xCD\xC9\xD2";

TEST(CharsetText, AFileIsReadInPiecesCutAfterALineFeed)
{
    const std::unique_ptr<CharsetConverter> charset = OpenCharset("KOI8-R");
    ASSERT_TRUE(charset);
    // Lines of 4, 4, 1 and 3 bytes: pieces below, at and above a line's length.
    for (std::size_t piece = 1; piece <= kKoi8.size() + 1; ++piece)
        EXPECT_EQ(CharsetToUtf8(kKoi8, *charset, piece), kUtf8) << "pieces of " << piece;
    EXPECT_EQ(CharsetToUtf8("", *charset), "");
}

TEST(CharsetText, TheWriterTakesPiecesOfAnySizeAndCutsNoCharacter)
{
    const std::unique_ptr<CharsetConverter> charset = OpenCharset("KOI8-R");
    ASSERT_TRUE(charset);
    for (std::size_t given = 1; given <= kUtf8.size(); ++given) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{4}, std::size_t{5}, kCharsetPieceBytes}) {
            std::string written;
            const ByteSink sink = [&written](std::string_view bytes) { written += bytes; };
            CharsetWriter writer(*charset, "KOI8-R", sink, piece);
            for (std::size_t at = 0; at < kUtf8.size(); at += given)
                writer.write(std::string_view(kUtf8).substr(at, given));
            writer.finish();
            EXPECT_EQ(written, kKoi8) << "given " << given << " bytes at a time, converted " << piece;
        }
    }
}

TEST(CharsetText, ACharacterTheCharsetLacksIsNamedWithTheRunAroundIt)
{
    const std::unique_ptr<CharsetConverter> charset = OpenCharset("ISO-8859-1");
    ASSERT_TRUE(charset);
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"caf\xC3\xA9 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 mon ami\n",
         "cannot be written in ISO-8859-1: the new text holds '\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82'"},
        {"\xE2\x82\xAC", "cannot be written in ISO-8859-1: the new text holds '\xE2\x82\xAC'"},
        {"a \xF0\x9F\x98\x80\xF0\x9F\x98\x80!", "cannot be written in ISO-8859-1: the new text holds '\xF0\x9F\x98\x80\xF0\x9F\x98\x80'"},
    };
    for (const Case& c : cases) {
        std::string written;
        const ByteSink sink = [&written](std::string_view bytes) { written += bytes; };
        CharsetWriter writer(*charset, "ISO-8859-1", sink);
        try {
            writer.write(c.text);
            writer.finish();
            ADD_FAILURE() << c.text << " was written";
        } catch (const CannotEncode& failure) {
            EXPECT_STREQ(failure.what(), c.message);
        }
    }
}

}  // namespace

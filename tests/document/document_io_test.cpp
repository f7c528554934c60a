#include "code_page_text.h"
#include "core/line_walk.h"
#include "document/document_io.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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

TEST(DocumentIo, EncodeBothForms)
{
    if (!code_page_text::Known())
        GTEST_SKIP() << code_page_text::UnknownReason();
    EXPECT_EQ(EncodeDocument(LineBuffer({u"ab", u"c"}, false), true),
              std::string("\xFF\xFE" "a\0b\0\r\0\n\0c\0\r\0\n\0", 16));
    EXPECT_EQ(EncodeDocument(LineBuffer({u"ab", u"c"}, false), false), "ab\r\nc");
    EXPECT_EQ(EncodeDocument(LineBuffer({u"ab", u"c"}, true), false), "ab\r\nc\r\n");
    EXPECT_EQ(EncodeDocument(LineBuffer(), false), "");
    EXPECT_EQ(EncodeDocument(LineBuffer(), true), "\xFF\xFE");
#ifdef _WIN32
    EXPECT_EQ(EncodeDocument(LineBuffer({u"\u00E9\u20AC", u"\U0001F600", u"\xD800?"}, false), false),
              "\xE9\x80\r\n??\r\n??")
        << "what the code page cannot hold is written as ?";
#else
    EXPECT_EQ(EncodeDocument(LineBuffer({u"\U0001F600", u"\xD800?"}, false), false), "\xF0\x9F\x98\x80\r\n??")
        << "a character UTF-8 cannot hold is written as ?";
#endif
}

TEST(DocumentIo, PlainRoundTripKeepsEveryByte)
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
        EXPECT_EQ(EncodeDocument(DecodeDocument(bytes), false), bytes);
}

Document Decoded(const std::string& bytes)
{
    auto copy = std::make_shared<std::string>(bytes);
    return DecodeDocument(FileBytes{std::shared_ptr<const char[]>(copy, copy->data()), copy->size()});
}

TEST(DocumentIo, KeepFormatGivesBackEveryByteOfAnUneditedFile)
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

TEST(DocumentIo, KeepFormatEncodesOnlyEditedLines)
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

TEST(DocumentIo, AUtf16FilesLoneLastByteIsWrittenBackLastInEveryForm)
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

TEST(DocumentIo, BinaryMeansANulNearTheStartWithoutAUtf16Mark)
{
    EXPECT_TRUE(LooksBinary(std::string("a\0b", 3)));
    EXPECT_TRUE(LooksBinary(std::string("\xEF\xBB\xBF\0", 4)));
    EXPECT_FALSE(LooksBinary(std::string("\xFF\xFE" "a\0", 4)));
    EXPECT_FALSE(LooksBinary(std::string("\xFE\xFF\0a", 4)));
    EXPECT_TRUE(LooksBinary(std::string(7999, 'a') + '\0'));
    EXPECT_FALSE(LooksBinary(std::string(8000, 'a') + '\0')) << "only the first 8,000 bytes are looked at";
}

}  // namespace

namespace {

// Edits a file's lines as given (index -> new text, or nothing to remove it) and counts
// the stretches the Keep writer saw change.
std::size_t EditsWritten(const std::string& file, const std::vector<std::pair<std::size_t, std::optional<std::u16string>>>& edits,
                         std::u16string appended = {})
{
    auto bytes = std::make_shared<std::string>(file);
    Document document = DecodeDocument(FileBytes{std::shared_ptr<const char[]>(bytes, bytes->data()), bytes->size()});
    // From the last line up, so that earlier indexes stay where they were.
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        if (edit->second)
            document.buffer.setLine(edit->first, *edit->second);
        else
            document.buffer.removeLine(edit->first);
    }
    if (!appended.empty())
        document.buffer.insertLine(document.buffer.count(), appended);
    KeepFormatWriter writer(document, [](std::string_view) {});
    writer.write(kEveryLine);
    writer.finish();
    return writer.edits();
}

}  // namespace

TEST(DocumentIo, TheKeepWriterCountsEachStretchOfChangedLinesOnce)
{
    const std::string file = "a\r\nb\nc\nd\ne\n";
    EXPECT_EQ(EditsWritten(file, {}), 0u);
    EXPECT_EQ(EditsWritten(file, {{1, u"B"}}), 1u);
    EXPECT_EQ(EditsWritten(file, {{1, u"B"}, {2, u"C"}}), 1u) << "neighbours are one stretch";
    EXPECT_EQ(EditsWritten(file, {{0, u"A"}, {3, u"D"}}), 2u);
    EXPECT_EQ(EditsWritten(file, {{2, std::nullopt}}), 1u) << "a removed line";
    EXPECT_EQ(EditsWritten(file, {{1, u"B"}, {2, std::nullopt}}), 1u) << "replaced and removed together";
    EXPECT_EQ(EditsWritten(file, {{4, std::nullopt}}), 1u) << "the last line removed";
    EXPECT_EQ(EditsWritten(file, {}, u"f"), 1u) << "a line added at the end";
    EXPECT_EQ(EditsWritten("\xEF\xBB\xBFx\ny\n", {{1, u"Y"}}), 1u) << "a mark is not an edit";
}

#include "cli_harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cli_test::CliFixture;
using cli_test::CliResult;
using cli_test::Member;

// Gives the text as UTF-16 bytes behind a byte order mark. It works on code units, so a character
// beyond U+FFFF arrives as its two surrogates: U+1F600 is D83D DE00 and is written little-endian
// as 3D D8 00 DE.
std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

constexpr const char* kReplaceHello = R"("TaskKind":"Replace","ReplaceKind":"Text","OldText":"hello","NewText":"bye")";

class KeepFormatCli : public CliFixture {
protected:
    // Runs a task (JSON members) over one file, without backups, in the default save form.
    CliResult edit(const std::string& members, const std::string& before)
    {
        // Each call writes doc.txt anew, so no case sees what the one before it left.
        write("doc.txt", before);
        // The members come without braces and without a comma at the end, as both are added here.
        return runCli("{" + members + R"(,"MakeBackup":false})", {path("doc.txt")});
    }
};

TEST_F(KeepFormatCli, OnlyTheEditedBytesChange)
{
    struct Case {
        const char* name;
        std::string task;
        std::string before;
        std::string after;
    };
    const std::string replaceHello = kReplaceHello;
    // The mark in the UTF-8 row's expected text is a literal of its own because b is a hex digit:
    // in "\xBFbye" the escape would run on into the b. For new lines the break comes from the text
    // they replace or stand beside: the block put in place of "b\r\n" and "c\r" gets CR LF three
    // times, from its first line.
    const Case cases[] = {
        {"LF", replaceHello, "hello\nworld\n", "bye\nworld\n"},
        {"CR LF without a final break", replaceHello, "a\r\nhello", "a\r\nbye"},
        {"CR", replaceHello, "hello\rx\r", "bye\rx\r"},
        {"mixed breaks stay mixed", replaceHello, "x\nhello\r\ny\rz\n", "x\nbye\r\ny\rz\n"},
        {"UTF-8 mark kept", replaceHello, "\xEF\xBB\xBFhello \xC3\xA9\n", "\xEF\xBB\xBF" "bye \xC3\xA9\n"},
        {"invalid bytes kept", replaceHello, "hello \xFF\n\xC3(\xED\xA0\x80\n", "bye \xFF\n\xC3(\xED\xA0\x80\n"},
        {"UTF-16LE with LF", replaceHello, Utf16(u"hello\n\u00e9\n", false), Utf16(u"bye\n\u00e9\n", false)},
        {"UTF-16BE with CR LF", replaceHello, Utf16(u"x\r\nhello", true), Utf16(u"x\r\nbye", true)},
        {"UTF-16 character beyond the code page", replaceHello, Utf16(u"hello \U0001F600\r", false),
         Utf16(u"bye \U0001F600\r", false)},
        {"new lines take the break of the line they replace",
         R"("TaskKind":"Replace","ReplaceKind":"Text","OldText":"hello","NewText":"b1\nb2")",
         "x\nhello\r\ny\n", "x\nb1\r\nb2\r\ny\n"},
        {"lines inserted at the top take the file's first break",
         R"("TaskKind":"Insert","InsertMode":"InsertAtPosition","InsertFrom":"FileTop","InsertText":"T1\nT2")",
         "a\r\nb\nc", "T1\r\nT2\r\na\r\nb\nc"},
        {"lines appended to a file without breaks take LF",
         R"("TaskKind":"Insert","InsertMode":"InsertAtPosition","InsertFrom":"FileBottom","InsertText":"T")",
         "a", "a\nT"},
        {"a removed line takes its break with it",
         R"("TaskKind":"Replace","ReplaceKind":"Line","LineTerm1":"x")", "a\r\nx\nb\rc", "a\r\nb\rc"},
        {"a replaced block takes the first replaced line's break",
         R"("TaskKind":"Replace","ReplaceKind":"Line","LineMode":"LinesByPosition","LineBegin":2,"LineCount":2,"LineNewText":"N1\nN2\nN3")",
         "a\nb\r\nc\rd", "a\nN1\r\nN2\r\nN3\r\nd"},
    };
    for (const Case& c : cases) {
        const CliResult result = edit(c.task, c.before);
        EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
        EXPECT_EQ(read("doc.txt"), c.after) << c.name;
    }
}

TEST_F(KeepFormatCli, ResultsAndPreviewsTakeTheSameForm)
{
    // The file has LF and no final break, so a result that gained a CR or a closing break would
    // show at once.
    write("in/a.txt", "hello\nx");
    const std::string task =
        std::string("{") + kReplaceHello + R"(,"OverwriteOriginal":false)" + Member("ResultsFolder", path("out")) + "}";
    ASSERT_EQ(runCli(task, {path("in/a.txt")}).exitCode, 0);
    // The result lies under the name of the source's parent folder, in, inside the results folder.
    EXPECT_EQ(read("out/in/a.txt"), "bye\nx");

    // A preview is written beside the source, not in the results folder, and its path is all that
    // standard output holds.
    const CliResult preview = runCli(task, {"--preview", path("in/a.txt")});
    EXPECT_EQ(preview.out, path("in/a.txt-Preview1.txt") + "\n");
    EXPECT_EQ(read("in/a.txt-Preview1.txt"), "bye\nx");
    EXPECT_EQ(read("in/a.txt"), "hello\nx");
}

TEST_F(KeepFormatCli, BinaryFilesAreSkippedInEveryForm)
{
    const std::string binary("hello\0world\n", 12);
    for (const char* form : {"", R"(,"KeepFormat":false)", R"(,"SaveUnicode":true)"}) {
        const CliResult result = edit(std::string(kReplaceHello) + form, binary);
        EXPECT_EQ(result.exitCode, 0) << form << result.err;
        EXPECT_EQ(result.out, "Skipped\t" + path("doc.txt") + "\nProcess done. Modified: 0, Unchanged: 0, Skipped: 1\n") << form;
        EXPECT_EQ(result.err, path("doc.txt") + ": binary file\n") << form;
        EXPECT_EQ(read("doc.txt"), binary) << form;
    }
    const CliResult preview = runCli(std::string("{") + kReplaceHello + "}", {"--preview", path("doc.txt")});
    EXPECT_EQ(preview.exitCode, 0);
    EXPECT_EQ(preview.out, "");
    EXPECT_EQ(preview.err, path("doc.txt") + ": binary file\n");
    EXPECT_FALSE(std::filesystem::exists(file("doc.txt-Preview1.txt")));

    // A NUL in a UTF-16 file is text.
    const CliResult wide = edit(kReplaceHello, Utf16(u"hello\n", false));
    EXPECT_EQ(read("doc.txt"), Utf16(u"bye\n", false)) << wide.err;
}

TEST_F(KeepFormatCli, KeepFormatAndUnicodeTogetherAreAUsageError)
{
    // The refusal comes before any writing, so the file keeps its bytes.
    const CliResult result = edit(std::string(kReplaceHello) + R"(,"KeepFormat":true,"SaveUnicode":true)", "hello\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("KeepFormat"), std::string::npos) << result.err;
    EXPECT_EQ(read("doc.txt"), "hello\n");

    // This form does not keep the file's own: the UTF-8 input with LF comes out as UTF-16LE with a
    // mark and CR LF.
    const CliResult unicode = edit(std::string(kReplaceHello) + R"(,"SaveUnicode":true)", "hello\n");
    EXPECT_EQ(unicode.exitCode, 0) << "Unicode alone chooses the classic Unicode form";
    EXPECT_EQ(read("doc.txt"), Utf16(u"bye\r\n", false));
}

}  // namespace

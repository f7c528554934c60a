// Files without a byte-order mark in other encodings, read, edited by a real walk and
// written, each against iconv and GNU sed over the same text in UTF-8.

#include "core/line_walk.h"
#include "decoded.h"
#include "document/charset_text.h"
#include "document/describe.h"
#include "document/document_io.h"
#include "iconv_oracle.h"
#include "platform/code_page.h"
#include "platform/utf8.h"
#include "tests/core/walk_test_support.h"
#include "tests/fakes/memory_file_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

FileBytes BytesOf(const std::string& file)
{
    const auto copy = std::make_shared<const std::string>(file);
    FileBytes bytes;
    bytes.data = std::shared_ptr<const char[]>(copy, copy->data());
    bytes.size = copy->size();
    return bytes;
}

EditTask ReplaceEvery(const std::string& find, const std::string& with)
{
    TextSettings text;
    text.OldText = {Utf8ToUtf16(find)};
    text.NewText = {Utf8ToUtf16(with)};
    EditTask task = PageTask(text);
    task.match.EveryOccurrence = true;
    return task;
}

#ifndef _WIN32
// The Keep form of the file after the edit: written while walking, or walked and then encoded.
std::string Edited(Document& document, const EditTask& task, bool whileWalking)
{
    NeverStopHost host;
    DocumentWalk walk(document.buffer, task, host);
    std::string saved;
    if (whileWalking) {
        EXPECT_TRUE(SavesWhileWalking(document, SaveForm::KeepFormat));
        walk.untilChanged(DocumentWalk::PassedLines::Released);
        WriteWhileWalking(document, walk, [&saved](std::string_view piece) { saved += piece; });
    } else {
        walk.toEnd();
        saved = EncodeDocument(document, SaveForm::KeepFormat);
    }
    EXPECT_FALSE(walk.outcome().failed()) << walk.outcome().failure;
    return saved;
}

#endif

EncodingChoice Named(const char* name) { return {EncodingRule::Named, name}; }

#ifndef _WIN32
TEST(Encodings, EditsInOtherEncodingsAreWhatIconvAndSedMakeOfThem)
{
    struct Case {
        const char* text;
        const char* encoding;
        EncodingChoice choice;
        const char* find;
        const char* replace;
        const char* label;
        const char* writtenIn = nullptr;  // the encoding the result is in, when not the file's
    };
    const Case cases[] = {
        {"de.txt", "ISO-8859-1", {}, "Größe", "Maß", "windows-1252 (detected)"},
        {"de.txt", "ISO-8859-1", {}, "Kaffee", "Café für 3 €", "windows-1252 (detected)", "windows-1252"},
        {"de.txt", "ISO-8859-1", Named("ISO-8859-1"), "Gäste", "Gästé", "ISO-8859-1"},
        {"de.txt", "windows-1252", Named("windows-1252"), "Kaffee", "Café für 3 €", "windows-1252"},
        {"cs.txt", "ISO-8859-2", {}, "kůň", "kůň a myš", "ISO-8859-2 (detected)"},
        {"cs.txt", "windows-1250", {}, "mlýn", "větrný mlýn", "windows-1250 (detected)"},
        {"ru.txt", "windows-1251", {}, "часовщик", "мастер", "windows-1251 (detected)"},
        {"ru.txt", "KOI8-R", {}, "часы", "ходики", "KOI8-R (detected)"},
        {"uk.txt", "KOI8-U", Named("KOI8-U"), "хліб", "ґанок і їжа", "KOI8-U"},
        {"ja.txt", "SHIFT_JIS", {}, "時計", "とけい", "Shift_JIS (detected)"},
        {"ja.txt", "EUC-JP", Named("EUC-JP"), "少女", "女の子", "EUC-JP"},
        {"zh.txt", "GB18030", {}, "钟表匠", "修表师傅", "GB18030 (detected)"},
        {"zh-tw.txt", "BIG5", {}, "鐘錶匠", "修錶師傅", "Big5 (detected)"},
        {"ko.txt", "EUC-KR", {}, "시계공", "시계 장인", "EUC-KR (detected)"},
        {"el.txt", "ISO-8859-7", {}, "ψαράς", "βαρκάρης", "ISO-8859-7 (detected)"},
        {"tr.txt", "ISO-8859-9", Named("ISO-8859-9"), "saatçi", "saat ustası", "ISO-8859-9"},
        {"fr.txt", "ISO-8859-16", Named("ISO-8859-16"), "café", "cafénea", "ISO-8859-16"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.text) + " in " + c.encoding;
        const std::string utf8 = RealText(c.text);
        const std::optional<std::string> file = Iconv(utf8, "UTF-8", c.encoding);
        const std::optional<std::string> expected =
            Iconv(Sed(utf8, std::string("s/") + c.find + "/" + c.replace + "/g"), "UTF-8", c.writtenIn ? c.writtenIn : c.encoding);
        ASSERT_TRUE(file && expected) << name;
        ASSERT_NE(*expected, *file) << name << ": the oracle changes nothing (test defect)";
        for (const bool whileWalking : {false, true}) {
            DecodeOutcome read = DecodeAs(BytesOf(*file), c.choice);
            ASSERT_EQ(read.refusal, "") << name;
            EXPECT_EQ(EncodingLabel(read.document), c.label) << name;
            EXPECT_TRUE(Edited(read.document, ReplaceEvery(c.find, c.replace), whileWalking) == *expected)
                << name << (whileWalking ? ", written while walking" : "");
        }
    }
}

TEST(Encodings, Utf16WithoutAMarkIsEditedNotSkipped)
{
    for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
        const std::string utf8 = RealText("de.txt") + "und mehr " + RealText("ru.txt");
        const std::optional<std::string> file = Iconv(utf8, "UTF-8", encoding);
        const std::optional<std::string> expected = Iconv(Sed(utf8, "s/Привет/Здравствуйте/g"), "UTF-8", encoding);
        ASSERT_TRUE(file && expected);
        EXPECT_TRUE(LooksBinary(*file)) << "without the choice, as before";
        EXPECT_FALSE(LooksBinary(*file, {})) << encoding;
        EXPECT_TRUE(LooksBinary(*file, {EncodingRule::Utf8, {}})) << encoding;
        DecodeOutcome read = DecodeAs(BytesOf(*file), {});
        EXPECT_EQ(TextFormatLabel(read.document), std::string(encoding == std::string("UTF-16LE") ? "UTF-16 LE" : "UTF-16 BE") + " (detected), LF");
        EXPECT_TRUE(Edited(read.document, ReplaceEvery("Привет", "Здравствуйте"), false) == *expected)
            << encoding << ": no mark is added";
    }
}
#endif

TEST(Encodings, ANewTextTheEncodingCannotHoldFailsTheFileUnwritten)
{
    // The edited line goes first, then a stretch long enough to be written as it lies.
    const std::string latin1 = "Die Gr\xF6\xDF" "e\n" + std::string(kDirectWriteBytes + 10, 'a') + "\n";
    for (const bool whileWalking : {false, true}) {
        MemoryFileSystem files;
        files.addFile("/a.txt", latin1);
        Document document = DecodeAs(BytesOf(latin1), Named("ISO-8859-1")).document;
        NeverStopHost host;
        const EditTask task = ReplaceEvery("Größe", "Größe, Привет мир!");
        DocumentWalk walk(document.buffer, task, host);
        IoStatus saved;
        if (whileWalking) {
            walk.untilChanged(DocumentWalk::PassedLines::Released);
            saved = SaveWhileWalking(files, "/a.txt", document, walk);
        } else {
            walk.toEnd();
            saved = SaveDocument(files, "/a.txt", document, SaveForm::KeepFormat);
        }
        EXPECT_FALSE(saved) << "saved";
        EXPECT_EQ(saved.reason, "cannot be written in ISO-8859-1: the new text holds 'Привет'");
        EXPECT_EQ(files.bytesOf("/a.txt"), latin1) << "nothing of it is written";
    }
}

TEST(Encodings, AFileThatDoesNotComeBackTheSameIsNotReadInItsEncoding)
{
    // NEC's and IBM's rows hold the same characters twice; a save would write the other bytes.
    const std::string necRow = "\x87\x90";
    const std::string japanese = "\x8E\x9E\x8C\x76\x89\xAE\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB5\x82\xBD\x81\x42\n";
    DecodeOutcome named = DecodeAs(BytesOf(japanese + necRow), Named("Shift_JIS"));
    EXPECT_EQ(named.refusal, "its bytes do not read and write back the same in Shift_JIS");
    DecodeOutcome invalid = DecodeAs(BytesOf("caf\x82\n"), Named("Shift_JIS"));
    EXPECT_EQ(invalid.refusal, "its bytes do not read and write back the same in Shift_JIS")
        << "a lead byte before a line feed is no character";
    EXPECT_EQ(DecodeAs(BytesOf(japanese), Named("Shift_JIS")).refusal, "");
}

TEST(Encodings, UTF8AndMarkedFilesReadAsBefore)
{
    const std::string samples[] = {
        "",
        "\xEF\xBB\xBF",
        "a\nb\r\nc\rd",
        "caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e, caf\xC3\xA9 au lait\n",
        "\x80\xFE\xFF\r\n\xC3(\xED\xA0\x80\xF4\x90\x80\x80\n",
        "\xEF\xBB\xBF" "\xC3\xA9\xFF\r",
        std::string("\xFF\xFE" "a\0\r\0\n\0b\0\r\0", 12),
        std::string("\xFE\xFF\0a\0\n\0b", 8),
        std::string("\xFF\xFE" "a\0\n\0b", 7),
    };
    for (const std::string& bytes : samples) {
        for (const EncodingChoice& choice : {EncodingChoice{}, EncodingChoice{EncodingRule::Utf8, {}}, Named("KOI8-R")}) {
            const Document before = Decoded(bytes);
            DecodeOutcome read = DecodeAs(BytesOf(bytes), choice);
            const bool marked = before.encoding != TextEncoding::CodePage;
            // A file without a mark is KOI8-R then, and on Windows UTF-8 is not the code page.
            if (!marked && (choice.rule == EncodingRule::Named || (choice.rule == EncodingRule::Utf8 && !kCodePageIsUtf8)))
                continue;
            EXPECT_EQ(read.document.encoding, before.encoding) << testing::PrintToString(bytes);
            EXPECT_EQ(read.document.buffer.lines(), before.buffer.lines()) << testing::PrintToString(bytes);
            for (const SaveForm form : {SaveForm::KeepFormat, SaveForm::Plain, SaveForm::Unicode})
                EXPECT_EQ(EncodeDocument(read.document, form), EncodeDocument(before, form)) << testing::PrintToString(bytes);
        }
    }
}

TEST(Encodings, TheClassicFormsOfAFileInANamedEncodingAreTheCodePagesAndUnicode)
{
    Document document = DecodeAs(BytesOf("Gr\xF6\xDF" "e\nMa\xDF\n"), Named("ISO-8859-1")).document;
    EXPECT_EQ(EncodeDocument(document, SaveForm::KeepFormat), "Gr\xF6\xDF" "e\nMa\xDF\n");
#ifndef _WIN32
    EXPECT_EQ(EncodeDocument(document, SaveForm::Plain), "Gr\xC3\xB6\xC3\x9F" "e\r\nMa\xC3\x9F\r\n");
#endif
    EXPECT_EQ(EncodeDocument(document, SaveForm::Unicode),
              std::string("\xFF\xFEG\0r\0\xF6\0\xDF\0e\0\r\0\n\0M\0a\0\xDF\0\r\0\n\0", 26));
}

TEST(Encodings, TheListNamesEachFilesEncodingAndLineBreaks)
{
    struct Case {
        std::string bytes;
        EncodingChoice choice;
        const char* label;
        const char* writtenIn = nullptr;  // the encoding the result is in, when not the file's
    };
    const Case cases[] = {
        {"a\nb\n", {}, kCodePageIsUtf8 ? "UTF-8, LF" : "ANSI code page, LF"},
        {"a\r\nb", {}, kCodePageIsUtf8 ? "UTF-8, CR LF" : "ANSI code page, CR LF"},
        {"\xEF\xBB\xBF" "a\rb\r", {}, "UTF-8 with mark, CR"},
        {"a\nb\r\n", {}, kCodePageIsUtf8 ? "UTF-8, mixed" : "ANSI code page, mixed"},
        {"one line", {}, kCodePageIsUtf8 ? "UTF-8, no line break" : "ANSI code page, no line break"},
        {std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10), {}, "UTF-16 LE, CR LF"},
        {std::string("\xFE\xFF\0a\0\r\0b\0\n", 10), {}, "UTF-16 BE, mixed"},
        {std::string("\xFE\xFF\0a", 4), {}, "UTF-16 BE, no line break"},
        {std::string("a\0\r\0b\0\r\0", 8), {}, "UTF-16 LE (detected), CR"},
        {"Gr\xF6\xDF" "e\r\n", Named("windows-1252"), "windows-1252, CR LF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormatLabel(DecodeAs(BytesOf(c.bytes), c.choice).document), c.label) << testing::PrintToString(c.bytes);
}

}  // namespace

#include "document/detect.h"
#include "iconv_oracle.h"
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using S = std::string;

std::string Utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes;
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(Detect, Utf16WithoutAMarkIsKnownByItsNuls)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<bool> bigEndian;
    };
    const std::u16string cjk = u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3067\u3059\u3002\u6BCE\u65E5";
    const Case cases[] = {
        {"ASCII text LE", Utf16(u"hello world\r\n", false), false},
        {"ASCII text BE", Utf16(u"hello world\n", true), true},
        {"one character", Utf16(u"a", false), false},
        {"CJK with line breaks", Utf16(cjk + u"\n" + cjk + u"\n", false), false},
        {"CJK with one break is too few NULs", Utf16(cjk + cjk + cjk + u"\n", false), std::nullopt},
        {"CJK without a break", Utf16(cjk + u" " + cjk, false), std::nullopt},
        {"a NUL in ASCII", S("cat\0cat\n", 8), std::nullopt},
        {"odd length", S("cat\0\n", 5), std::nullopt},
        {"a lone last byte", Utf16(u"hello", false) + "x", std::nullopt},
        {"NULs on both sides", S("a\0\0b", 4), std::nullopt},
        {"a NUL unit", Utf16(u"ab", false) + S("\0\0", 2), std::nullopt},
        {"a control", Utf16(u"ab\x01", false), std::nullopt},
        {"tab, form feed, escape and SUB are text", Utf16(u"a\tb\fc\x1B\x1A", false), false},
        {"a lone low surrogate", Utf16(u"ab\xDC00", false), std::nullopt},
        {"a high surrogate before a letter", Utf16(u"ab\xD800" u"c", false), std::nullopt},
        {"a surrogate pair", Utf16(u"hello world \U0001F600", false), false},
        {"a few NULs on the other side", Utf16(u"\u4E00 and \u0100 in a sentence\n", false), false},
        {"as many on both sides", Utf16(u"\u4E00\u4E00ab", false), std::nullopt},
        {"a noncharacter", Utf16(u"ab\xFFFE", false), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf16ByNuls(c.bytes), c.bigEndian) << c.name;
}

TEST(Detect, Utf16IsJudgedByItsSampleAlone)
{
    const std::string text = Utf16(u"abcd", false);           // 8 bytes
    const std::string file = text + Utf16(u"\x01\x01", false);  // controls after them
    EXPECT_EQ(Utf16ByNuls(file, 7), false) << "below the controls";
    EXPECT_EQ(Utf16ByNuls(file, 8), false) << "just up to the controls";
    EXPECT_EQ(Utf16ByNuls(file, 9), false) << "a sample of odd size looks at whole units";
    EXPECT_EQ(Utf16ByNuls(file, 10), std::nullopt) << "the first control";
    const std::string pair = Utf16(u"ab\U0001F600", false);  // the pair's high half ends at byte 6
    EXPECT_EQ(Utf16ByNuls(pair, 6), false) << "a sample may end between the halves of a pair";
    EXPECT_EQ(Utf16ByNuls(pair.substr(0, 6)), std::nullopt) << "a whole file may not";
}

TEST(Detect, Utf8ValidityLetsACutSampleEndInsideACharacter)
{
    struct Case {
        std::string bytes;
        bool whole, cut;
    };
    const Case cases[] = {
        {"plain ASCII", true, true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true, true},
        {"caf\xC3", false, true},
        {"\xE2\x82", false, true},
        {"caf\xE9 ", false, false},
        {"caf\xE9", false, true},  // a lead byte that a longer file may go on from
        {"\xC0\xAF", false, false},          // overlong
        {"\xED\xA0\x80", false, false},      // a surrogate
        {"\xF4\x90\x80\x80", false, false},  // past U+10FFFF
        {"\xE2\x28\xA1", false, false},      // a bad continuation
        {"\xFF" + std::string(17, 'a'), false, false},  // ASCII after the fault, past a word's length
    };
    // ASCII is passed a word at a time: each case at every place in and across a word.
    for (const Case& c : cases) {
        for (std::size_t before = 0; before <= 17; ++before) {
            const std::string bytes = std::string(before, 'a') + c.bytes;
            EXPECT_EQ(IsUtf8(bytes, false), c.whole) << testing::PrintToString(bytes);
            EXPECT_EQ(IsUtf8(bytes, true), c.cut) << testing::PrintToString(bytes);
        }
    }
}

TEST(Detect, TheChoiceDecidesBeforeAnyDetection)
{
    using Kind = UnmarkedReading::Kind;
    const std::string latin1 = "Die Gr\xF6\xDF" "e des Gartens \xFC" "berraschte alle G\xE4ste.\n";
    const EncodingChoice utf8{EncodingRule::Utf8, {}};
    const EncodingChoice koi8{EncodingRule::Named, "KOI8-R"};
    // UTF-8 is the code page here, and on Windows a codec of its own.
    const Kind utf8Kind = kCodePageIsUtf8 ? Kind::CodePage : Kind::Utf8;
    EXPECT_EQ(ReadingOf(latin1, utf8).kind, utf8Kind);
    EXPECT_EQ(ReadingOf(Utf16(u"hello\n", false), utf8).kind, utf8Kind) << "no UTF-16 by NULs either";
    const UnmarkedReading named = ReadingOf("plain ASCII", koi8);
    EXPECT_EQ(named.kind, Kind::Charset);
    EXPECT_EQ(named.charset, "KOI8-R");
    EXPECT_FALSE(named.detected);
    const UnmarkedReading wide = ReadingOf(Utf16(u"hello\n", true), {});
    EXPECT_EQ(wide.kind, Kind::Utf16BigEndian);
    EXPECT_TRUE(wide.detected);
    EXPECT_EQ(ReadingOf("caf\xC3\xA9 au lait, caf\xC3\xA9 cr\xC3\xA8me\n", {}).kind, Kind::CodePage)
        << "valid UTF-8 stays UTF-8";
}

#ifndef QUENBROOK_NO_ICU
TEST(Detect, DetectionLooksAtItsSampleAlone)
{
    using Kind = UnmarkedReading::Kind;
    std::string ascii;
    while (ascii.size() < 100)
        ascii += "Der Garten hinter dem Haus ist gross. ";
    ascii.resize(100);
    const std::string file = ascii + "Die Gr\xF6\xDF" "e des Gartens \xFC" "berraschte alle G\xE4ste.\n";
    EXPECT_EQ(ReadingOf(file, {}, 100).kind, Kind::CodePage) << "ASCII up to the sample's end";
    EXPECT_EQ(ReadingOf(file, {}, 100 + 5).kind, Kind::CodePage) << "the first byte beyond ASCII is not enough";
    const UnmarkedReading all = ReadingOf(file, {}, file.size());
    EXPECT_EQ(all.kind, Kind::Charset);
    EXPECT_EQ(all.charset, "windows-1252");
    EXPECT_TRUE(all.detected);
    const std::string tiny = "Gr\xF6\xDF" "e";
    ASSERT_LT(tiny.size(), kLeastDetectionBytes);
    EXPECT_EQ(ReadingOf(tiny, {}).kind, Kind::CodePage) << "too short to detect";
}
#endif

#if !defined(QUENBROOK_NO_ICU) && !defined(_WIN32)
// Files made with iconv from real texts, and what the detector makes of each: the
// encoding it names with confidence, or none (the file is then read as UTF-8 as before).
TEST(Detect, TheDetectorsAnswerForRealTextsInEachEncoding)
{
    struct Case {
        const char* text;
        const char* encoding;
        const char* detected;  // nullptr: not confident
    };
    const Case cases[] = {
        {"de.txt", "ISO-8859-1", "windows-1252"},  // which reads every byte of ISO-8859-1 text alike
        {"de.txt", "windows-1252", "windows-1252"},
        {"fr.txt", "ISO-8859-15", "windows-1252"},  // the same bytes where the text has no euro or œ
        {"cs.txt", "ISO-8859-2", "ISO-8859-2"},
        {"cs.txt", "windows-1250", "windows-1250"},
        {"pl.txt", "ISO-8859-2", "ISO-8859-2"},
        {"ru.txt", "windows-1251", "windows-1251"},
        {"ru.txt", "KOI8-R", "KOI8-R"},
        {"ru.txt", "ISO-8859-5", "ISO-8859-5"},
        {"uk.txt", "KOI8-U", nullptr},        // the detector knows no KOI8-U, and is not sure of KOI8-R
        {"uk.txt", "windows-1251", nullptr},  // nor of Ukrainian in windows-1251
        {"ja.txt", "SHIFT_JIS", "Shift_JIS"},
        {"ja.txt", "EUC-JP", "EUC-JP"},
        {"zh.txt", "GB18030", "GB18030"},
        {"zh-tw.txt", "BIG5", "Big5"},
        {"ko.txt", "EUC-KR", "EUC-KR"},
        {"el.txt", "ISO-8859-7", "ISO-8859-7"},
        {"tr.txt", "ISO-8859-9", "windows-1254"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> file = Iconv(RealText(c.text), "UTF-8", c.encoding);
        ASSERT_TRUE(file) << c.text << " in " << c.encoding;
        const UnmarkedReading reading = ReadingOf(*file, {});
        if (c.detected == nullptr) {
            EXPECT_EQ(reading.kind, UnmarkedReading::Kind::CodePage) << c.text << " in " << c.encoding;
        } else {
            EXPECT_EQ(reading.kind, UnmarkedReading::Kind::Charset) << c.text << " in " << c.encoding;
            EXPECT_EQ(reading.charset, c.detected) << c.text << " in " << c.encoding;
        }
    }
}
#endif

}  // namespace

#include "core/encoding_choice.h"
#include "document/charset.h"
#include "document/charset_text.h"
#include "document/decode.h"
#include "iconv_oracle.h"
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

#ifndef _WIN32
bool IsMultiByte(std::string_view name)
{
    return name == "Shift_JIS" || name == "EUC-JP" || name == "GB18030" || name == "Big5" || name == "EUC-KR";
}

// Every printable character's bytes: each single byte from space on, and for a multibyte
// encoding every two-byte sequence with a lead byte from 0x81.
std::vector<std::string> Candidates(std::string_view name)
{
    std::vector<std::string> sequences;
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        if (byte != 0x7F)
            sequences.push_back(std::string(1, static_cast<char>(byte)));
    if (IsMultiByte(name))
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail)
                sequences.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    return sequences;
}

// One printable character: no C0 or C1 control, and not two characters.
bool IsOnePrintableCharacter(const std::string& utf8)
{
    const std::u16string text = Utf8ToUtf16(utf8);
    const bool pair = text.size() == 2 && text[0] >= 0xD800 && text[0] < 0xDC00;
    return (text.size() == 1 || pair) && !(text[0] < 0x20 || (text[0] >= 0x7F && text[0] < 0xA0));
}

// The multibyte encodings' tables differ from the C library's in a few vendor choices
// (ICU's Shift_JIS reads 0x5C as a backslash, as Windows does, where glibc reads a yen
// sign; the wave dash; GB18030's characters once in the private use area); each of the
// one-byte encodings agrees in every character.
TEST(Charset, EveryPrintableCharacterReadsAsIconvReadsItAndWritesBackTheSameBytes)
{
    for (const std::string_view name : kNamedEncodings) {
        const std::unique_ptr<CharsetConverter> charset = OpenCharset(name);
        ASSERT_TRUE(charset) << name;
        std::size_t compared = 0, differ = 0;
        std::string firstDifference;
        for (const std::string& bytes : Candidates(name)) {
            std::u16string text;
            std::string back;
            const bool read = charset->decode(bytes, text);
            // A character some encodings give two byte sequences (the NEC and IBM rows of Shift_JIS)
            // writes back as one of them: a file that holds the other is not read in the encoding.
            if (read && (charset->encode(text, back) || back != bytes)) {
                EXPECT_FALSE(CharsetToUtf8(bytes, *charset)) << name << ": " << testing::PrintToString(bytes);
            }
            const std::optional<std::string> expected = Iconv(bytes, std::string(name).c_str(), "UTF-8");
            if (!expected || !IsOnePrintableCharacter(*expected))
                continue;
            ++compared;
            std::string utf8;
            AppendUtf16AsUtf8(utf8, text);
            if (!read || utf8 != *expected) {
                if (differ++ == 0)
                    firstDifference = testing::PrintToString(bytes) + " reads as " + testing::PrintToString(utf8) +
                                      ", iconv reads " + testing::PrintToString(*expected);
            }
        }
        EXPECT_GT(compared, 90u) << name;
        if (IsMultiByte(name))
            EXPECT_LE(differ * 100, compared * 2) << name << ": " << differ << " of " << compared << "; " << firstDifference;
        else
            EXPECT_EQ(differ, 0u) << name << ": " << firstDifference;
    }
}
#endif

#ifdef _WIN32
// This build converts through the system's code pages. A byte one reads that does not write
// back as itself keeps a file that holds it from being read in the encoding; an encoding the
// system has no code page for (wine has none for ISO-8859-10, -14 and -16, GB18030 and
// EUC-KR) refuses every file without a mark.
TEST(Charset, EveryByteAWindowsCodePageReadsWritesBackTheSame)
{
    for (const std::string_view name : kNamedEncodings) {
        const std::unique_ptr<CharsetConverter> charset = OpenCharset(name);
        if (!charset) {
            FileBytes file;
            const auto text = std::make_shared<const std::string>("text\n");
            file.data = std::shared_ptr<const char[]>(text, text->data());
            file.size = text->size();
            EXPECT_EQ(DecodeAs(file, {EncodingRule::Named, std::string(name)}).refusal,
                      "this build cannot convert " + std::string(name));
            continue;
        }
        std::size_t ascii = 0;
        for (int byte = 0x20; byte <= 0xFF; ++byte) {
            const std::string bytes(1, static_cast<char>(byte));
            std::u16string text;
            std::string back;
            if (!charset->decode(bytes, text))
                continue;
            ascii += byte < 0x7F;
            if (charset->encode(text, back) || back != bytes) {
                EXPECT_FALSE(CharsetToUtf8(bytes, *charset)) << name << ": " << byte;
            }
        }
        EXPECT_EQ(ascii, 0x7Fu - 0x20u) << name << " reads ASCII";
    }
}
#endif

}  // namespace

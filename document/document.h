#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "platform/file_system.h"

#include <memory>
#include <string>
#include <string_view>

// How a file's text was stored: by its byte-order mark, else as read without one.
enum class TextEncoding {
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf8WithMark,
    CodePage,
    Utf16LittleEndianUnmarked,  // known by its NUL bytes
    Utf16BigEndianUnmarked,
    Utf8,     // chosen where the code page is another (Windows)
    Charset,  // a named encoding, converted; see Document::charset
};

// A file read in a named encoding: its lines are those of its text as UTF-8, which
// takes the place of the file's bytes wherever a line's bytes are looked at.
struct CharsetText {
    std::string name;  // as kNamedEncodings spells it
    bool detected = false;
    std::shared_ptr<const std::string> utf8;
};

// A file read for editing: its lines, and the bytes they came from, which a save
// in the Keep form copies for every line no edit has touched.
struct Document {
    LineBuffer buffer;
    FileBytes bytes;
    TextEncoding encoding = TextEncoding::CodePage;
    // The lone last byte of a UTF-16 file of odd length: no character holds it, so no
    // edit sees it, and every save form writes it back as the file's last byte.
    std::string oddTail;
    CharsetText charset;  // with TextEncoding::Charset

    // The bytes the buffer's untouched lines lie in.
    std::string_view source() const { return charset.utf8 ? std::string_view(*charset.utf8) : bytes.view(); }
};

// The form a save takes for these settings.

// The byte-order mark each encoding starts with; none for the code page.
inline std::string_view MarkOf(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LittleEndian: return "\xFF\xFE";
    case TextEncoding::Utf16BigEndian: return "\xFE\xFF";
    case TextEncoding::Utf8WithMark: return "\xEF\xBB\xBF";
    default: break;
    }
    return {};
}

inline bool IsUtf16(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
    case TextEncoding::Utf16LittleEndianUnmarked:
    case TextEncoding::Utf16BigEndianUnmarked: return true;
    default: return false;
    }
}

inline bool IsBigEndian(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16BigEndian || encoding == TextEncoding::Utf16BigEndianUnmarked;
}

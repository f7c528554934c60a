#pragma once

#include "core/edit_task.h"
#include "core/line_buffer.h"
#include "platform/file_system.h"

#include <string>
#include <string_view>

// How a file's text was stored, by its byte-order mark.
enum class TextEncoding { Utf16LittleEndian, Utf16BigEndian, Utf8WithMark, CodePage };

// A file read for editing: its lines, and the bytes they came from, which a save
// in the Keep form copies for every line no edit has touched.
struct Document {
    LineBuffer buffer;
    FileBytes bytes;
    TextEncoding encoding = TextEncoding::CodePage;
    // The lone last byte of a UTF-16 file of odd length: no character holds it, so no
    // edit sees it, and every save form writes it back as the file's last byte.
    std::string oddTail;
};

// The form a save takes for these settings.

// The byte-order mark each encoding starts with; none for the code page.
inline std::string_view MarkOf(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LittleEndian: return "\xFF\xFE";
    case TextEncoding::Utf16BigEndian: return "\xFE\xFF";
    case TextEncoding::Utf8WithMark: return "\xEF\xBB\xBF";
    case TextEncoding::CodePage: break;
    }
    return {};
}

inline bool IsUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf16BigEndian;
}

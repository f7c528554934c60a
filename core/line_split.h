#pragma once

#include "core/line_buffer.h"

#include <cstddef>
#include <string_view>

// Where the next CR or LF of 8-bit text lies at or after from, or end.
const char* NextBreakByte(const char* from, const char* end);

// Just past the break at lineBreak (a CR or LF before end): both bytes of a CR LF.
inline const char* PastBreak(const char* lineBreak, const char* end)
{
    return lineBreak + (*lineBreak == '\r' && lineBreak + 1 < end && lineBreak[1] == '\n' ? 2 : 1);
}

// Where the last CR or LF of 8-bit text lies before end, at or after from, or null.
const char* LastBreakByte(const char* from, const char* end);

// Where the lines that end in bytes [from, to) end: after the last break there, both bytes of
// a CR LF even when its LF lies at to; from when no break lies there.
std::size_t EndOfLinesBefore(std::string_view bytes, std::size_t from, std::size_t to);

// The lines of 8-bit text, as LineBuffer splits them: CR LF, LF and CR each end a
// line, and a last line without a break counts too.
std::size_t CountLines(std::string_view text);

// The break at the start of text (which starts with CR or LF), and its length.
inline LineBreak BreakAt(std::string_view text, std::size_t& length)
{
    if (text[0] == '\r' && text.size() > 1 && text[1] == '\n') {
        length = 2;
        return LineBreak::CRLF;
    }
    length = 1;
    return text[0] == '\r' ? LineBreak::CR : LineBreak::LF;
}

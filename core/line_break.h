#pragma once

#include <cstdint>
#include <string_view>

// What ends a line in the file it came from.
enum class LineBreak : std::uint8_t { LF, CRLF, CR };

// The bytes of a break in an 8-bit file.
constexpr std::string_view BreakText(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::LF: return "\n";
    case LineBreak::CRLF: return "\r\n";
    case LineBreak::CR: return "\r";
    }
    return "\n";
}

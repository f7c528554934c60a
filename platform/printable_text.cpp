#include "platform/printable_text.h"

#include <cstdio>

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes of the character at text[at]: a lead byte's sequence as far as it is whole.
std::size_t CharacterLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t wanted = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
    std::size_t length = 1;
    while (length < wanted && at + length < text.size() && IsContinuation(static_cast<unsigned char>(text[at + length])))
        ++length;
    return length;
}

}  // namespace

std::string EscapeControls(std::string_view text)
{
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            printable += c;
            continue;
        }
        switch (c) {
        case '\t': printable += "\\t"; break;
        case '\n': printable += "\\n"; break;
        case '\r': printable += "\\r"; break;
        default: {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            printable += escape;
        }
        }
    }
    return printable;
}

std::string CutForEcho(std::string_view text)
{
    std::size_t end = 0;
    for (std::size_t characters = 0; characters < kEchoCharacters && end < text.size(); ++characters)
        end += CharacterLength(text, end);
    if (end == text.size())
        return std::string(text);
    return std::string(text.substr(0, end)) + "\xE2\x80\xA6";
}

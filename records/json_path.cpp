#include "records/json_path.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr char kDigits[] = "0123456789abcdef";

// The length of the UTF-8 sequence at text[at], or 0 where none starts: no overlong
// form, no surrogate, nothing above U+10FFFF, as the JSON writer checks.
std::size_t SequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// The bytes a JSON string holds only escaped.
constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> escaped{};
    for (std::size_t c = 0; c < escaped.size(); ++c)
        escaped[c] = c < 0x20 || c == '"' || c == '\\';
    return escaped;
}();

// Whether none of eight bytes is outside ASCII or needs an escape (below a space, '"', '\\').
bool IsPlainWord(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    const auto hasByteBelow = [&](std::uint64_t v, unsigned n) { return (v - kOnes * n) & ~v & kHighs; };
    return ((word & kHighs) | hasByteBelow(word, 0x20) | hasByteBelow(word ^ (kOnes * '"'), 1) |
            hasByteBelow(word ^ (kOnes * '\\'), 1)) == 0;
}

// Whether the text is plain ASCII that a JSON string holds as it is.
bool IsPlainText(std::string_view text)
{
    std::size_t at = 0;
    for (std::uint64_t word; at + 8 <= text.size(); at += 8) {
        std::memcpy(&word, text.data() + at, 8);
        if (!IsPlainWord(word))
            return false;
    }
    for (; at < text.size(); ++at)
        if (const auto c = static_cast<unsigned char>(text[at]); c >= 0x80 || kEscaped[c])
            return false;
    return true;
}

}  // namespace

bool AppendJsonString(std::string& out, std::string_view text)
{
    // Paths and hashes nearly always are such text: it goes in whole, checked eight bytes at a time.
    if (IsPlainText(text)) {
        out += '"';
        out += text;
        out += '"';
        return true;
    }
    if (!IsValidUtf8(text))
        return false;
    out += '"';
    // Runs of characters that stand for themselves go in whole.
    std::size_t plain = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (!kEscaped[c])
            continue;
        out.append(text.substr(plain, at - plain));
        plain = at + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    out.append(text.substr(plain));
    out += '"';
    return true;
}

void AppendPathJson(std::string& out, const std::string& path)
{
    if (!AppendJsonString(out, path))
        out += PathJson(path).dump();
}

nlohmann::json PathJson(const std::string& path)
{
    if (IsValidUtf8(path))
        return path;
    std::string hex;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return nlohmann::json{{"hex", hex}};
}

std::optional<std::string> PathFromJson(const nlohmann::json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (!value.is_object() || value.size() != 1 || !value.contains("hex") || !value["hex"].is_string())
        return std::nullopt;
    const std::string hex = value["hex"].get<std::string>();
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        path += static_cast<char>(high * 16 + low);
    }
    return path;
}

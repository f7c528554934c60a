#include "run/document_io.h"

#include "platform/code_page.h"
#include "platform/utf8.h"

#include <vector>

namespace {

enum class Encoding { Utf16LittleEndian, Utf16BigEndian, Utf8, CodePage };

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

Encoding DetectEncoding(std::string_view bytes, std::size_t& markLength)
{
    if (StartsWith(bytes, "\xFF\xFE")) {
        markLength = 2;
        return Encoding::Utf16LittleEndian;
    }
    if (StartsWith(bytes, "\xFE\xFF")) {
        markLength = 2;
        return Encoding::Utf16BigEndian;
    }
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        markLength = 3;
        return Encoding::Utf8;
    }
    markLength = 0;
    return Encoding::CodePage;
}

// Calls addLine(from, to) for each line of units[0, size) and answers whether
// the text ended with a line break.
template <typename UnitAt, typename AddLine>
bool SplitLines(std::size_t size, UnitAt unitAt, AddLine addLine)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto unit = unitAt(i);
        if (unit != '\r' && unit != '\n')
            continue;
        addLine(start, i);
        if (unit == '\r' && i + 1 < size && unitAt(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size) {
        addLine(start, size);
        return false;
    }
    return size > 0;
}

LineBuffer DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    const auto unitAt = [&](std::size_t i) -> char16_t {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        // A lone last byte is kept as a unit of its own rather than dropped.
        const auto second = 2 * i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[2 * i + 1]) : 0;
        return bigEndian ? static_cast<char16_t>(first << 8 | second) : static_cast<char16_t>(second << 8 | first);
    };
    std::vector<std::u16string> lines;
    const bool endsWithBreak = SplitLines((bytes.size() + 1) / 2, unitAt, [&](std::size_t from, std::size_t to) {
        std::u16string& line = lines.emplace_back(to - from, u'\0');
        for (std::size_t i = from; i < to; ++i)
            line[i - from] = unitAt(i);
    });
    return LineBuffer(std::move(lines), endsWithBreak);
}

LineBuffer DecodeEightBit(std::string_view bytes, void (*append)(std::u16string&, std::string_view))
{
    // Neither UTF-8 nor the code page uses the bytes of CR or LF inside a character.
    std::vector<std::u16string> lines;
    const bool endsWithBreak = SplitLines(
        bytes.size(), [&](std::size_t i) { return bytes[i]; },
        [&](std::size_t from, std::size_t to) { append(lines.emplace_back(), bytes.substr(from, to - from)); });
    return LineBuffer(std::move(lines), endsWithBreak);
}

void AppendUnitLittleEndian(std::string& out, char16_t unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

}  // namespace

LineBuffer DecodeDocument(std::string_view bytes)
{
    std::size_t markLength = 0;
    const Encoding encoding = DetectEncoding(bytes, markLength);
    const std::string_view text = bytes.substr(markLength);
    switch (encoding) {
    case Encoding::Utf16LittleEndian: return DecodeUtf16(text, false);
    case Encoding::Utf16BigEndian: return DecodeUtf16(text, true);
    case Encoding::Utf8: return DecodeEightBit(text, AppendUtf8AsUtf16);
    case Encoding::CodePage: break;
    }
    return DecodeEightBit(text, AppendAnsiAsUtf16);
}

std::string EncodeDocument(const LineBuffer& buffer, bool unicode)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < buffer.count(); ++i)
        units += buffer.line(i).size() + 2;
    std::string out;
    if (unicode) {
        out.reserve(2 + 2 * units);
        out += "\xFF\xFE";
        for (std::size_t i = 0; i < buffer.count(); ++i) {
            for (char16_t unit : buffer.line(i))
                AppendUnitLittleEndian(out, unit);
            out.append("\x0D\x00\x0A\x00", 4);
        }
        return out;
    }
    out.reserve(units + units / 8);
    for (std::size_t i = 0; i < buffer.count(); ++i) {
        if (i > 0)
            out += "\r\n";
        AppendUtf16AsAnsi(out, buffer.line(i));
    }
    if (buffer.count() > 0 && buffer.EndsWithBreak())
        out += "\r\n";
    return out;
}

IoStatus LoadLineBuffer(FileSystem& files, const std::string& path, LineBuffer& buffer)
{
    std::string bytes;
    if (IoStatus read = files.readFile(path, bytes); !read)
        return read;
    buffer = DecodeDocument(bytes);
    return {};
}

IoStatus SaveLineBuffer(FileSystem& files, const std::string& path, const LineBuffer& buffer, bool unicode)
{
    return files.replaceFile(path, EncodeDocument(buffer, unicode));
}

#include "platform/paths.h"

#include <algorithm>

namespace {

// Windows takes "/" as a separator too, and "C:" ends a drive.
std::size_t LastSeparator(std::string_view path, SeparatorStyle style)
{
    return style == SeparatorStyle::Windows ? path.find_last_of("\\/:") : path.find_last_of('/');
}

bool IsSeparator(char c, SeparatorStyle style)
{
    return c == SeparatorOf(style) || (style == SeparatorStyle::Windows && c == '/');
}

}  // namespace

std::string FileNameOf(std::string_view path, SeparatorStyle style)
{
    const std::size_t at = LastSeparator(path, style);
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string FolderPartOf(std::string_view path, SeparatorStyle style)
{
    const std::size_t at = LastSeparator(path, style);
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string ExtensionOf(std::string_view path, SeparatorStyle style)
{
    const std::string name = FileNameOf(path, style);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ParentFolderName(std::string_view path, SeparatorStyle style)
{
    std::string folder = FolderPartOf(path, style);
    if (!folder.empty() && IsSeparator(folder.back(), style))
        folder.pop_back();
    std::string name = FileNameOf(folder, style);
    if (name == "." || name == "..")
        name.clear();
    name.push_back(SeparatorOf(style));
    return name;
}

std::string ConflictName(std::string_view name, int n)
{
    const std::size_t dot = name.find('.');
    const std::size_t at = dot == std::string_view::npos ? 0 : dot;
    std::string result(name.substr(0, at));
    result += '(';
    result += std::to_string(n);
    result += ')';
    result += name.substr(at);
    return result;
}

std::string ConflictNameWithin(std::string_view name, int n, std::size_t limit)
{
    std::string result = ConflictName(name, n);
    if (result.size() <= limit)
        return result;
    const std::size_t dot = name.find('.');
    std::string_view stem = name.substr(0, dot == std::string_view::npos ? 0 : dot);
    const std::string_view rest = name.substr(stem.size());
    const std::size_t over = result.size() - limit;
    if (over > stem.size())
        return result;  // only the extension is too long; the system will say so
    stem.remove_suffix(over);
    // Never end the stem inside a UTF-8 sequence.
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80)
        stem.remove_suffix(1);
    if (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0xC0)
        stem.remove_suffix(1);
    return ConflictName(std::string(stem) + std::string(rest), n);
}

std::string BackupName(std::string_view original, int n)
{
    std::string accumulated(original);
    for (int k = 2; k <= n; ++k) {
        accumulated = ConflictName(accumulated, k);
        if (accumulated.size() > kMaxNameBytes)
            return ConflictNameWithin(original, n);
    }
    return accumulated;
}

std::string NameFamily(std::string_view name)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string family;
    family.reserve(name.size());
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (name[at] == '(') {
            std::size_t close = at + 1;
            while (close < name.size() && isDigit(name[close]))
                ++close;
            if (close > at + 1 && close < name.size() && name[close] == ')') {
                at = close;  // an insert: left out
                continue;
            }
        }
        family += name[at];
    }
    return family;
}

std::optional<std::string> PreviewPathFor(std::string_view path,
                                          const std::function<bool(const std::string&)>& exists,
                                          SeparatorStyle style)
{
    const std::string extension = ExtensionOf(path, style);
    for (int n = 1; n <= kMaxNameAttempts; ++n) {
        std::string candidate = std::string(path) + "-Preview" + std::to_string(n) + extension;
        if (!exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

bool PathTooLong(std::string_view path, SeparatorStyle style)
{
    const std::size_t pathLimit = style == SeparatorStyle::Windows ? 32767 : 4095;
    if (path.size() > pathLimit)
        return true;
    const std::string_view separators = style == SeparatorStyle::Windows ? "\\/" : "/";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end - start > kMaxNameBytes)
            return true;
        start = end + 1;
    }
    return false;
}

std::string RunDateStamp(std::string_view shortDate)
{
    std::string stamp(shortDate);
    std::erase(stamp, '/');
    return stamp;
}

bool EndsWithSeparator(std::string_view path, SeparatorStyle style)
{
    return !path.empty() && IsSeparator(path.back(), style);
}

#include "run/paths.h"

#include <algorithm>

namespace {

// Windows takes "/" as a separator too, and "C:" ends a drive.
std::size_t LastSeparator(std::string_view path, SeparatorStyle style)
{
    return style == SeparatorStyle::Windows ? path.find_last_of("\\/:") : path.find_last_of('/');
}

// The colon is left out here although LastSeparator splits at it, so a bare "C:" does not count as
// ending in a separator.
bool IsSeparator(char c, SeparatorStyle style)
{
    return c == SeparatorOf(style) || (style == SeparatorStyle::Windows && c == '/');
}

}  // namespace

SeparatorStyle NativeSeparatorStyle()
{
#ifdef _WIN32
    return SeparatorStyle::Windows;
#else
    return SeparatorStyle::Posix;
#endif
}

char SeparatorOf(SeparatorStyle style) { return style == SeparatorStyle::Windows ? '\\' : '/'; }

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
    // Searching the bare name keeps a dot in a folder from counting: "v1.2/readme" has no
    // extension, while ".profile" is all extension.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ParentFolderName(std::string_view path, SeparatorStyle style)
{
    std::string folder = FolderPartOf(path, style);
    if (!folder.empty() && IsSeparator(folder.back(), style))
        folder.pop_back();
    std::string name = FileNameOf(folder, style);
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

std::string PreviewPathFor(std::string_view path, const std::function<bool(const std::string&)>& exists,
                           SeparatorStyle style)
{
    const std::string extension = ExtensionOf(path, style);
    for (int n = 1;; ++n) {
        std::string candidate = std::string(path) + "-Preview" + std::to_string(n) + extension;
        if (!exists(candidate))
            return candidate;
    }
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

#include "filelist/normal_path.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The root part of a Windows path ("C:\", "\\server\share\", "\") and its length in path.
std::size_t WindowsRootLength(std::string_view path)
{
    // Skips two components, server and share, each with its closing separator if there is one:
    // "\\server\share\x" gives 15, and "\\server" gives its whole length, 8.
    if (path.starts_with("\\\\")) {
        std::size_t end = 2;
        for (int part = 0; part < 2 && end <= path.size(); ++part) {
            const std::size_t next = path.find('\\', end);
            end = next == std::string_view::npos ? path.size() : next + 1;
        }
        return end;
    }
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':')
        return path.size() >= 3 && path[2] == '\\' ? 3 : 2;
    return path.starts_with('\\') ? 1 : 0;
}

std::string Joined(std::string root, const std::vector<std::string_view>& names, char separator)
{
    // Separators go only between names, so root "/" with "a" and "b" gives "/a/b", and a root
    // without names comes back unchanged.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            root += separator;
        root += names[i];
    }
    return root;
}

void AddNames(std::string_view rest, char separator, std::vector<std::string_view>& names)
{
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find(separator, start);
        if (end == std::string_view::npos)
            end = rest.size();
        const std::string_view name = rest.substr(start, end - start);
        // The list serves as a stack: "a/./b//../c" pushes a and b, drops b at "..", then pushes
        // c. On an empty list ".." does nothing, which keeps the result from climbing above the
        // root.
        if (name == "..") {
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = end + 1;
    }
}

std::string NormalPosixPath(std::string_view path, std::string_view workingFolder)
{
    std::vector<std::string_view> names;
    // The working folder's names go in first so that a leading ".." in the path can remove them.
    if (!path.starts_with('/'))
        AddNames(workingFolder, '/', names);
    AddNames(path, '/', names);
    return Joined("/", names, '/');
}

std::string NormalWindowsPath(std::string_view given, std::string_view givenWorkingFolder)
{
    // These copies are changed in place and the names point into them, so they have to stay alive
    // and unmodified until Joined returns.
    std::string path(given), working(givenWorkingFolder);
    for (std::string* text : {&path, &working})
        for (char& c : *text)
            if (c == '/')
                c = '\\';
    const std::size_t workingRoot = WindowsRootLength(working);
    std::size_t root = WindowsRootLength(path);
    std::vector<std::string_view> names;
    std::string rootText;
    if (root == 0) {
        rootText = working.substr(0, workingRoot);
        AddNames(std::string_view(working).substr(workingRoot), '\\', names);
    } else if (root == 1) {
        // Only the root is borrowed here, not the folder's names: "\x" from "D:\a" becomes "D:\x",
        // while a plain "x" becomes "D:\a\x".
        rootText = working.substr(0, workingRoot);
    } else {
        rootText = path.substr(0, root);
    }
    if (rootText.size() == 2 && rootText[1] == ':')
        rootText += '\\';  // a drive-relative "C:a" is taken from the drive's root
    AddNames(std::string_view(path).substr(root), '\\', names);
    return Joined(rootText, names, '\\');
}

}  // namespace

std::string NormalPath(std::string_view path, std::string_view workingFolder, SeparatorStyle style)
{
    return style == SeparatorStyle::Windows ? NormalWindowsPath(path, workingFolder)
                                            : NormalPosixPath(path, workingFolder);
}

std::string NormalPathFromHere(std::string_view path)
{
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return NormalPath(path, error ? std::string(1, kNativeSeparator) : here.string());
}

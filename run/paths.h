#pragma once

#include <functional>
#include <string>
#include <string_view>

// How paths are split: at "/" (POSIX), or at "\", "/" and ":" (Windows).
enum class SeparatorStyle { Posix, Windows };

SeparatorStyle NativeSeparatorStyle();
char SeparatorOf(SeparatorStyle style);

// The part after the last separator.
std::string FileNameOf(std::string_view path, SeparatorStyle style = NativeSeparatorStyle());
// Everything up to and including the last separator.
std::string FolderPartOf(std::string_view path, SeparatorStyle style = NativeSeparatorStyle());
// From the last "." of the file name, the dot included; empty when there is none.
std::string ExtensionOf(std::string_view path, SeparatorStyle style = NativeSeparatorStyle());
// The name of the folder that holds the file, followed by a separator:
// C:\web\site\index.html gives site\, a file at a root gives the separator alone.
std::string ParentFolderName(std::string_view path, SeparatorStyle style = NativeSeparatorStyle());

// name with "(n)" inserted before its first "." (at the front when it has none).
std::string ConflictName(std::string_view name, int n);
// path + "-Preview" + n + extension for the first n from 1 that does not exist.
std::string PreviewPathFor(std::string_view path, const std::function<bool(const std::string&)>& exists,
                           SeparatorStyle style = NativeSeparatorStyle());
// The short date with every "/" removed.
std::string RunDateStamp(std::string_view shortDate);

// Whether the path already ends with a separator of the style.
bool EndsWithSeparator(std::string_view path, SeparatorStyle style = NativeSeparatorStyle());

#pragma once

#include "platform/separator_style.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The part after the last separator.
std::string FileNameOf(std::string_view path, SeparatorStyle style = NativeSeparatorStyle());
// Everything up to and including the last separator.
std::string FolderPartOf(std::string_view path, SeparatorStyle style = NativeSeparatorStyle());
// From the last "." of the file name, the dot included; empty when there is none.
std::string ExtensionOf(std::string_view path, SeparatorStyle style = NativeSeparatorStyle());
// The name of the folder that holds the file, followed by a separator:
// C:\web\site\index.html gives site\; a file at a root, or under a "." or ".."
// that is no folder name, gives the separator alone.
std::string ParentFolderName(std::string_view path, SeparatorStyle style = NativeSeparatorStyle());

// The longest file name the file systems take, in bytes.
inline constexpr std::size_t kMaxNameBytes = 255;
// How many names a search for a free one tries before it gives up.
inline constexpr int kMaxNameAttempts = 10000;

// name with "(n)" inserted before its first "." (at the front when it has none).
std::string ConflictName(std::string_view name, int n);
// ConflictName with the part before the first "." cut short, at a character boundary,
// so that the whole fits limit bytes.
std::string ConflictNameWithin(std::string_view name, int n, std::size_t limit = kMaxNameBytes);
// The n-th name a backup tries (n from 2): the classic accumulation "a(2)(3)...(n).txt",
// or, where that would pass the name limit, the plain counter ConflictNameWithin(original, n).
std::string BackupName(std::string_view original, int n);
// Conflict and backup names of a name of at most this many bytes are never cut short to
// fit kMaxNameBytes, so each of them keeps the name's family.
inline constexpr std::size_t kNameFamilyBytes = 200;
// The name with every "(digits)" insert taken out. Two names of at most kNameFamilyBytes
// bytes can be one another's conflict or backup names only when their families are equal.
std::string NameFamily(std::string_view name);
// path + "-Preview" + n + extension for the first n from 1 that does not exist;
// none when kMaxNameAttempts are taken.
std::optional<std::string> PreviewPathFor(std::string_view path,
                                          const std::function<bool(const std::string&)>& exists,
                                          SeparatorStyle style = NativeSeparatorStyle());
// Whether the system cannot name the path: a name past kMaxNameBytes, or a path past its length limit.
bool PathTooLong(std::string_view path, SeparatorStyle style = NativeSeparatorStyle());
// The short date with every "/" removed.
std::string RunDateStamp(std::string_view shortDate);

// Whether the path already ends with a separator of the style.
bool EndsWithSeparator(std::string_view path, SeparatorStyle style = NativeSeparatorStyle());

#pragma once

#include <string>
#include <string_view>

// Temporaries written beside a target are ".qb-XXXXXX.tmp": fourteen bytes fit beside
// any legal name, the dot hides them from listings, and the folder scan skips them.
// ".qb-XXXXXX.old" holds a file's old content while it is rewritten in place; a crash
// then leaves it for the user, so no cleaner removes it.
inline constexpr std::string_view kTemporaryPrefix = ".qb-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";
inline constexpr std::string_view kUndoCopySuffix = ".old";
inline constexpr std::size_t kTemporaryRandomLength = 6;

// A name from six random letters and digits taken from seed, ending in suffix.
std::string TemporaryName(unsigned long long seed, std::string_view suffix = kTemporarySuffix);
// Whether a file name (without its folder) has the shape TemporaryName gives, with either suffix.
bool IsTemporaryName(std::string_view name);
// Whether it is a temporary a cleaner may remove (the ".tmp" kind).
bool IsDisposableTemporaryName(std::string_view name);

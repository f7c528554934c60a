#pragma once

#include <string>
#include <string_view>

// Files this program leaves beside a target are ".qb-" + ten random letters and digits +
// four more that check the ten + a suffix: no user names a file like that by chance, and a
// cleaner that finds one knows it for this program's before it looks any further.
// ".tmp" is a temporary being written; ".old" is the journal of an in-place rewrite, which
// holds the file's old and new content until the rewrite is done.
inline constexpr std::string_view kTemporaryPrefix = ".qb-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";
inline constexpr std::string_view kJournalSuffix = ".old";
inline constexpr std::size_t kTemporaryRandomLength = 10;
inline constexpr std::size_t kTemporaryCheckLength = 4;

// A name from random letters and digits taken from seed, ending in suffix.
std::string TemporaryName(unsigned long long seed, std::string_view suffix = kTemporarySuffix);
// Whether a file name (without its folder) is one TemporaryName gives, with either suffix.
bool IsTemporaryName(std::string_view name);
// Whether it is a temporary being written (the ".tmp" kind).
bool IsDisposableTemporaryName(std::string_view name);
// Whether it is an in-place rewrite's journal (the ".old" kind).
bool IsJournalName(std::string_view name);

/*
 * Sorts file list rows by one column's text, ignoring the case of ASCII letters. The sort compares
 * UTF-8 bytes while both sides are ASCII, then hands the remainders to the UTF-16 comparison. Only
 * the sign of a result carries meaning.
 */
#include "filelist/list_order.h"

#include "platform/utf8.h"

#include <algorithm>

int CompareListText(std::u16string_view a, std::u16string_view b)
{
    // Folding upwards decides where punctuation falls: "b" becomes 66 and "_" stays 95, so "b"
    // sorts first.
    const auto fold = [](char16_t unit) -> int { return unit >= u'a' && unit <= u'z' ? unit - 32 : unit; };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (const int difference = fold(a[i]) - fold(b[i]); difference != 0)
            return difference;
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// ASCII bytes are their own code units, and the first other byte starts a
// character, so only the rest from there needs converting.
int CompareListTextUtf8(std::string_view a, std::string_view b)
{
    const auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : int(c); };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80)
            return CompareListText(Utf8ToUtf16(a.substr(i)), Utf8ToUtf16(b.substr(i)));
        if (fold(x) != fold(y))
            return fold(x) - fold(y);
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void SortFileList(FileList& list, ListColumn column, bool ascending)
{
    const auto textOf = [column](const FileEntry& entry) -> std::string_view {
        return column == ListColumn::Path ? std::string_view(entry.Path) : StatusText(entry.Status);
    };
    list.sort([&](const FileEntry& a, const FileEntry& b) {
        const int result = CompareListTextUtf8(textOf(a), textOf(b));
        // Descending tests for a positive result instead of negating the ascending test, which
        // would call equal rows "less" both ways and break the strict ordering a sort needs.
        return ascending ? result < 0 : result > 0;
    });
}

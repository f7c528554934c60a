/*
 * Checks how a typed list of extensions becomes a comma-separated list with a leading dot on each
 * item, and when it is refused. Accepted input must give text and no refusal; refused input must
 * give the reverse.
 */
#include "filelist/extension_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CleanExtensionList, AcceptedLists)
{
    struct Case { const char* typed; const char* cleaned; };
    // A dot inside an item is dropped, and an empty item between separators stays as a lone dot.
    // The "\x01" literal is split because a hex escape would otherwise take in the "c" of "cpp".
    const Case cases[] = {
        {"cpp, *.PL; php", ".cpp,.PL,.php"},
        {".cpp,.PL,.php", ".cpp,.PL,.php"},
        {"tar.gz", ".targz"},
        {"  asp,PHP\t\r\n", ".asp,.PHP"},
        {"\tcpp", ".cpp"},
        {"\x01" "cpp" "\x1f", ".cpp"},
        {"c pp", ".cpp"},
        {"c\tpp", ".c\tpp"},  // only the ends are trimmed; only " " goes inside
        {"cpp;;php", ".cpp,.,.php"},
        {";", ".,."},
        {"*.txt", ".txt"},
    };
    for (const Case& c : cases) {
        const CleanedExtensionList result = CleanExtensionList(c.typed);
        EXPECT_TRUE(result.accepted()) << c.typed;
        EXPECT_EQ(result.text, c.cleaned) << c.typed;
        EXPECT_EQ(result.refusal, "") << c.typed;

        // Cleaning must be stable: ".cpp,.PL" may not gain second dots when it is cleaned again.
        const CleanedExtensionList again = CleanExtensionList(result.text);
        EXPECT_EQ(again.text, result.text) << "cleaning again: " << c.typed;
    }
}

TEST(CleanExtensionList, NothingLeftIsRefused)
{
    // Blanks, stars and dots alone leave no extension, whatever their mix.
    const char* const cases[] = {"", "   ", "\t\n", "*.*", " . * . ", "..."};
    for (const char* typed : cases) {
        const CleanedExtensionList result = CleanExtensionList(typed);
        EXPECT_FALSE(result.accepted()) << '"' << typed << '"';
        EXPECT_EQ(result.refusal, "No extension is inputted") << '"' << typed << '"';
        EXPECT_EQ(result.text, "") << '"' << typed << '"';
    }
}

}  // namespace

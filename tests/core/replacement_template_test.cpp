#include "core/replacement_template.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The parts joined by '|', each run as its text and each escape as it is written.
std::u16string Rendered(std::u16string_view replacement)
{
    std::u16string out;
    std::size_t covered = 0;
    for (const TemplatePart& part : SplitAtCaseEscapes(replacement)) {
        if (!out.empty())
            out += u'|';
        const std::u16string_view text = replacement.substr(part.begin, part.end - part.begin);
        if (part.escape) {
            const char16_t* names[] = {u"\\U", u"\\L", u"\\u", u"\\l", u"\\E"};
            EXPECT_EQ(text, names[static_cast<int>(*part.escape)]);
        } else {
            EXPECT_FALSE(text.empty());
        }
        out += text;
        covered += text.size();
    }
    EXPECT_EQ(covered, replacement.size());
    return out;
}

TEST(ReplacementTemplate, CutsAtCaseEscapesAsTheEngineReadsThem)
{
    const struct {
        const char* name;
        std::u16string_view replacement;
        std::u16string_view parts;
    } cases[] = {
        {"empty", u"", u""},
        {"no escapes", u"$1-${2}", u"$1-${2}"},
        {"each escape", u"\\U$1\\E \\L$2\\u$3\\l", u"\\U|$1|\\E| |\\L|$2|\\u|$3|\\l"},
        {"escapes side by side", u"\\u\\L$1", u"\\u|\\L|$1"},
        {"escaped backslash", u"\\\\U$0", u"\\\\U$0"},
        {"escaped backslash then an escape", u"\\\\\\U$0", u"\\\\|\\U|$0"},
        {"other escapes stay in the run", u"\\n\\t\\$\\U", u"\\n\\t\\$|\\U"},
        {"braced code", u"\\x{55}\\o{125}\\U", u"\\x{55}\\o{125}|\\U"},
        {"control takes a backslash", u"\\c\\U", u"\\c\\U"},
        {"trailing backslash", u"a\\", u"a\\"},
        {"quote keeps escapes", u"\\Q\\U$1\\E\\U", u"\\Q\\U$1\\E|\\U"},
        {"quote to the end", u"\\Qa\\U", u"\\Qa\\U"},
        {"quote ends at its E only", u"\\Q\\\\E\\E", u"\\Q\\\\E|\\E"},
        {"dollar dollar is not a brace", u"$${\\U}", u"$${|\\U|}"},
        {"conditional keeps its escapes", u"${1:+\\U$1:\\l}\\L", u"${1:+\\U$1:\\l}|\\L"},
        {"nested braces", u"${1:+${2}\\u}\\u", u"${1:+${2}\\u}|\\u"},
        {"escaped brace in a conditional", u"${1:+\\}\\U}\\E", u"${1:+\\}\\U}|\\E"},
        {"quote in a conditional", u"${1:+\\Q}\\E}\\U", u"${1:+\\Q}\\E}|\\U"},
        {"unclosed brace to the end", u"${1:+\\U", u"${1:+\\U"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rendered(c.replacement), c.parts) << c.name;
}

TEST(ReplacementTemplate, ReadsLowerThenTitleAsPerlDoes)
{
    const struct {
        const char* name;
        std::u16string_view replacement;
        std::u16string_view parts;
    } cases[] = {
        {"lower then title", u"\\L\\u$1", u"\\u|\\L|$1"},
        {"upper then lower first", u"\\U\\l$1", u"\\l|\\U|$1"},
        {"upper then title stays", u"\\U\\u$1", u"\\U|\\u|$1"},
        {"lower then lower first stays", u"\\L\\l$1", u"\\L|\\l|$1"},
        {"apart they stay", u"\\L$1\\u$2", u"\\L|$1|\\u|$2"},
        {"one swap, the next escape read after it", u"\\L\\u\\L$1", u"\\u|\\L|\\L|$1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rendered(c.replacement), c.parts) << c.name;
}

}  // namespace

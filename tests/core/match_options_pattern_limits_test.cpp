// A pattern whose match repeats a group along a long line needs stack in proportion: the
// matcher's stack doubles from its first size while a match needs more, up to its most.

#include "core/matcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr MatchOptions kRegex{true, true, false, false};
constexpr std::size_t kFirst = 64 * 1024;

// "<p>", length letters, "</p>": one match of the whole line, one group repetition a letter.
std::u16string Paragraph(std::size_t length) { return u"<p>" + std::u16string(length, u'z') + u"</p>"; }

// Whether the pattern matches the whole paragraph with the given stack; false when the match
// ran out of stack.
bool MatchesWhole(std::size_t length, std::size_t mostStackBytes)
{
    PatternLimits limits;
    limits.steps = 100'000'000;  // only the stack may end these matches
    limits.firstStackBytes = kFirst;
    limits.mostStackBytes = mostStackBytes;
    CompileResult compiled = CompileFind(u"<p>(.|\\s)*?</p>", kRegex, true, limits);
    const auto* find = std::get_if<std::shared_ptr<const CompiledFind>>(&compiled);
    if (find == nullptr || !*find)
        throw std::logic_error("the pattern does not compile");
    const std::u16string line = Paragraph(length);
    try {
        const std::optional<MatchSpan> match = (*find)->newMatcher()->find(line, 0);
        EXPECT_TRUE(match && match->begin == 0 && match->end == line.size()) << length;
        return true;
    } catch (const MatchFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find("stack"), std::string::npos) << failure.what();
        return false;
    }
}

TEST(PatternLimits, TheStackGrowsAsALongLineNeedsItUpToItsMost)
{
    // The shortest paragraph the first stack alone cannot take: doubled up to it, then
    // halved in on it. Without a compiled matcher the interpreter takes any.
    std::size_t tooLong = 1024;
    while (tooLong <= (std::size_t{1} << 22) && MatchesWhole(tooLong, kFirst))
        tooLong *= 2;
    if (tooLong > (std::size_t{1} << 22))
        GTEST_SKIP() << "no compiled matcher here";
    std::size_t fits = tooLong / 2;
    while (tooLong - fits > 1) {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        (MatchesWhole(middle, kFirst) ? fits : tooLong) = middle;
    }
    // What a match needs grows with the line: tooLong needs just over the first size, so a
    // line 2.5 times as long needs about 2.5 times it, and 4 times as long about 4 times.
    const std::size_t twoAndAHalf = tooLong * 5 / 2;

    // A stack that may not grow: just below, at and above what it can take.
    EXPECT_TRUE(MatchesWhole(fits, kFirst));
    EXPECT_FALSE(MatchesWhole(tooLong, kFirst));
    // Allowed to grow, it doubles: once is enough for tooLong, not for 2.5 times it.
    EXPECT_TRUE(MatchesWhole(tooLong, 2 * kFirst));
    EXPECT_FALSE(MatchesWhole(twoAndAHalf, 2 * kFirst));
    // A most that is no doubling of the first (three times it) is reached as the last step.
    EXPECT_TRUE(MatchesWhole(twoAndAHalf, 3 * kFirst));
    EXPECT_FALSE(MatchesWhole(4 * tooLong, 3 * kFirst));
    // A most below the first size is the stack's whole size.
    EXPECT_FALSE(MatchesWhole(fits / 2, kFirst / 4));
}

}  // namespace

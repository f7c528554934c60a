#include "walk_test_support.h"

#include "core/line_walk.h"
#include "core/task_finds.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The values are positional: pattern, case-sensitive, whole word, every occurrence. Ignoring case
// is therefore a false in the second place, and a case-sensitive literal search such as kWholeWord
// needs a true there.
constexpr MatchOptions kRegex{true, true, false, false};
constexpr MatchOptions kRegexAnyCase{true, false, false, false};
constexpr MatchOptions kRegexWholeWord{true, true, true, false};
constexpr MatchOptions kAnyCase{false, false, false, false};
constexpr MatchOptions kWholeWord{false, true, true, false};
constexpr MatchOptions kAnyCaseWholeWord{false, false, true, false};
constexpr MatchOptions kEvery{false, true, false, true};
constexpr MatchOptions kRegexEvery{true, true, false, true};

EditTask WithOptions(EditTask task, MatchOptions options)
{
    task.match = options;
    return task;
}

// The second pair works on the line as the first has left it: cat becomes dag through c(a)t, and
// only then does d.g match and add the exclamation mark. Left empty, it plays no part.
EditTask Words(std::u16string old1, std::u16string new1, MatchOptions options, std::u16string old2 = {},
               std::u16string new2 = {})
{
    WordSettings word;
    word.OldWord1 = std::move(old1);
    word.NewWord1 = std::move(new1);
    word.OldWord2 = std::move(old2);
    word.NewWord2 = std::move(new2);
    return WithOptions(PageTask(word), options);
}

// Only the text between the delimiters is replaced. They stay as the document writes them, so
// searching <B>x</b> for <b> and </B> without regard to case gives <B>y</b>.
EditTask Between(std::u16string first, std::u16string second, std::u16string newWord, MatchOptions options)
{
    WordSettings word;
    word.WordMode = WordMode::ContentBetween;
    word.BetweenFirst = std::move(first);
    word.BetweenSecond = std::move(second);
    word.BetweenNewWord = std::move(newWord);
    return WithOptions(PageTask(word), options);
}

// The box text is split into lines, and their number matters for the old text: a single line can
// be a pattern, while several lines are compared literally even with the pattern option on.
EditTask OldText(std::u16string_view oldBox, std::u16string_view newBox, MatchOptions options)
{
    TextSettings text;
    text.OldText = SplitBoxText(oldBox);
    text.NewText = SplitBoxText(newBox);
    return WithOptions(PageTask(text), options);
}

// The range texts are compared literally with the pattern option on, which is why a lone
// parenthesis is valid here. Both stay in the document; the new text replaces what lies between
// them.
EditTask Range(std::u16string from, std::u16string to, std::u16string_view newBox, MatchOptions options)
{
    TextSettings text;
    text.TextMode = TextMode::ReplaceRangeMode;
    text.RangeFrom = std::move(from);
    text.RangeTo = std::move(to);
    text.NewText = SplitBoxText(newBox);
    return WithOptions(PageTask(text), options);
}

// The rule and the replacement keep their defaults, under which a matching line is removed, as the
// cases built with this show.
EditTask LineTerms(std::u16string term1, std::u16string term2, LineJoin join, MatchOptions options)
{
    LineSettings line;
    line.LineTerm1 = std::move(term1);
    line.LineTerm2 = std::move(term2);
    line.LineJoin = join;
    return WithOptions(PageTask(line), options);
}

EditTask Anchor(std::u16string word, std::u16string_view insertBox, bool before, MatchOptions options)
{
    InsertSettings insert;
    insert.AnchorWord = std::move(word);
    insert.InsertText = SplitBoxText(insertBox);
    insert.InsertBefore = before;
    return WithOptions(PageTask(insert), options);
}

struct Case {
    const char* name;
    Lines before;
    EditTask task;
    Lines after;
};

void ExpectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        LineBuffer buffer(c.before, true);
        NeverStopHost host;
        const WalkOutcome outcome = WalkDocument(buffer, c.task, host);
        EXPECT_EQ(outcome.failure, "") << c.name;
        EXPECT_EQ(buffer.lines(), c.after) << c.name;
        // The expected flag is derived from the texts, so a row must not contain an edit that
        // gives back the same text: such an edit can count as a change and would fail here.
        EXPECT_EQ(outcome.changed, c.before != c.after) << c.name;
    }
}

TEST(MatchOptions, WordsInLine)
{
    ExpectCases({
        {"groups swap", {u"john smith, ann lee"}, Words(u"(\\w+) (\\w+)", u"$2 $1", kRegex), {u"smith john, lee ann"}},
        {"whole match and dollar", {u"cost 12"}, Words(u"\\d+", u"$$$0.00", kRegex), {u"cost $12.00"}},
        {"named group", {u"2024-05-06"}, Words(u"(?<y>\\d{4})-(?<m>\\d\\d)-(?<d>\\d\\d)", u"${d}.${m}.${y}", kRegex),
         {u"06.05.2024"}},
        {"group ten is not group one", {u"abcdefghijk"},
         Words(u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", u"$10-$1-${1}0", kRegex), {u"j-a-a0"}},
        {"upper and lower case", {u"hello World"}, Words(u"(\\w+) (\\w+)", u"\\U$1\\E \\L$2", kRegex),
         {u"HELLO world"}},
        {"first letter case", {u"hello World"}, Words(u"(\\w+) (\\w+)", u"\\u$1 \\l$2", kRegex), {u"Hello world"}},
        {"upper case beyond ASCII, full mapping", {u"straße"}, Words(u"\\w+", u"\\U$0", kRegex), {u"STRASSE"}},
        {"unset group is empty", {u"ac"}, Words(u"a(b)?c", u"[$1]", kRegex), {u"[]"}},
        {"unicode word class", {u"naïve café 42"}, Words(u"\\w+", u"w", kRegex), {u"w w w"}},
        {"unicode digits", {u"٣ and 3"}, Words(u"\\d", u"D", kRegex), {u"D and D"}},
        {"unicode word edge", {u"été étés"}, Words(u"\\bété\\b", u"X", kRegex), {u"X étés"}},
        {"empty matches step over characters", {u"abc"}, Words(u"x*", u"-", kRegex), {u"-a-b-c-"}},
        {"empty match beside a match", {u"abc"}, Words(u"b*", u"-", kRegex), {u"-a--c-"}},
        {"empty match keeps surrogate pairs whole", {u"a😀"}, Words(u"", u"-", kRegex), {u"a😀"}},
        {"empty pattern finds nothing", {u"abc"}, Words(u"", u"-", kRegex), {u"abc"}},
        {"lookbehind sees the text before", {u"aXbX"}, Words(u"(?<=b)X", u"Y", kRegex), {u"aXbY"}},
        {"anchors are the line's", {u"ab", u"ba"}, Words(u"^a", u"_", kRegex), {u"_b", u"ba"}},
        {"second word on the first's result", {u"cat"}, Words(u"c(a)t", u"d$1g", kRegex, u"d.g", u"$0!"),
         {u"dag!"}},
        {"regex any case beyond ASCII", {u"ΣΊΣΥΦΟΣ σίσυφος"}, Words(u"σίσυφος", u"x", kRegexAnyCase), {u"x x"}},
        {"regex whole word", {u"cat cats scat cat_ cat."}, Words(u"cat", u"dog", kRegexWholeWord),
         {u"dog cats scat cat_ dog."}},
        {"literal any case", {u"Straße STRASSE straße ÉTÉ été"}, Words(u"été", u"x", kAnyCase),
         {u"Straße STRASSE straße x x"}},
        {"literal metacharacters stay literal", {u"a.b axb (a.b)"}, Words(u"(a.b)", u"$1", kAnyCase),
         {u"a.b axb $1"}},
        {"literal whole word", {u"cat cats scat cat-cat café"}, Words(u"cat", u"dog", kWholeWord),
         {u"dog cats scat dog-dog café"}},
        {"whole word beyond ASCII letters", {u"écat caté cat"}, Words(u"cat", u"dog", kWholeWord),
         {u"écat caté dog"}},
        {"whole word digits and underscore", {u"cat1 _cat cat"}, Words(u"cat", u"dog", kWholeWord),
         {u"cat1 _cat dog"}},
        {"whole word any case", {u"Cat CATS cAt"}, Words(u"cat", u"dog", kAnyCaseWholeWord), {u"dog CATS dog"}},
        {"literal backslash and dollar", {u"a\\b$1"}, Words(u"\\b$1", u"\\$", kAnyCase), {u"a\\$"}},
    });
}

// Without the last option only the first occurrence is replaced. With it, the search goes on in
// the tail behind the last new line: 1x2x3 with a new text of [ and ] becomes 1[ and ]2x3, then
// the tail splits again into ]2[ and ]3.
TEST(MatchOptions, TextPage)
{
    // An old text of several lines must end one line, fill those between and start the last. ab,
    // CD, ef on xAB, cd, EFy leaves x- and y: what follows the match stays a line of its own, even
    // when it is empty, as after a., b. Whole word fails on xab because a letter stands directly
    // before ab.
    ExpectCases({
        {"first occurrence by default", {u"a1 a2 a3"}, OldText(u"a(\\d)", u"<$1>", kRegex), {u"<1> a2 a3"}},
        {"every occurrence of a pattern", {u"a1 a2 a3"}, OldText(u"a(\\d)", u"<$1>", kRegexEvery),
         {u"<1> <2> <3>"}},
        {"every occurrence of a literal", {u"ab ab ab"}, OldText(u"ab", u"x", kEvery), {u"x x x"}},
        {"every occurrence into lines", {u"a,b,c"}, OldText(u",", u"\n\n", kEvery), {u"a", u"b", u"c"}},
        {"every occurrence with a two-line new text", {u"1x2x3"}, OldText(u"x", u"[\n]", kEvery),
         {u"1[", u"]2[", u"]3"}},
        {"groups in each new line", {u"k=v"}, OldText(u"(\\w)=(\\w)", u"$1\n$2", kRegex), {u"k", u"v"}},
        {"empty new text removes the match", {u"a1b"}, OldText(u"\\d", u"", kRegex), {u"ab"}},
        {"literal any case", {u"ÄBC äbc"}, OldText(u"äbc", u"x", kAnyCase), {u"x äbc"}},
        {"multi-line old text stays literal", {u"a.", u"b"}, OldText(u".\nb", u"X", kRegex), {u"aX", u""}},
        {"multi-line old text any case", {u"xAB", u"cd", u"EFy"}, OldText(u"ab\nCD\nef", u"-", kAnyCase),
         {u"x-", u"y"}},
        {"multi-line old text whole word", {u"xab", u"cd"}, OldText(u"ab\ncd", u"-", kWholeWord), {u"xab", u"cd"}},
        {"range texts stay literal", {u"a(.)b"}, Range(u"(", u")", u"-", kRegex), {u"a(-)b"}},
        {"range texts any case", {u"xBEGINyENDz"}, Range(u"begin", u"end", u"-", kAnyCase), {u"xBEGIN-ENDz"}},
        {"range over lines any case", {u"A<", u"b", u">C"}, Range(u"a<", u">c", u"-", kAnyCase), {u"A<-", u">C"}},
    });
}

// In "ifx if a fi b fi" the if inside ifx is no whole word, so the content starts behind the
// second if and ends at the nearest fi after it. The spaces around a belong to the content and go
// with it, giving if-fi.
TEST(MatchOptions, DelimitersLineTermsAndAnchor)
{
    ExpectCases({
        {"delimiters stay literal", {u"a.b.c"}, Between(u".", u".", u"-", kRegex), {u"a.-.c"}},
        {"delimiters any case", {u"<B>x</b>"}, Between(u"<b>", u"</B>", u"y", kAnyCase), {u"<B>y</b>"}},
        {"delimiters whole word", {u"ifx if a fi b fi"}, Between(u"if", u"fi", u"-", kWholeWord),
         {u"ifx if-fi b fi"}},
        {"line term pattern", {u"id 12", u"id x", u"no 3"},
         LineTerms(u"^id \\d+$", u"", LineJoin::Or, kRegex), {u"id x", u"no 3"}},
        {"line terms and any case", {u"ERROR disk", u"error net", u"warn disk"},
         LineTerms(u"error", u"DISK", LineJoin::And, kAnyCase), {u"error net", u"warn disk"}},
        {"anchor pattern, text before each", {u"a1 b2"}, Anchor(u"\\d", u"#", true, kRegex), {u"a#1 b#2"}},
        {"anchor pattern, text behind", {u"a1 b2"}, Anchor(u"[a-z]\\d", u"!", false, kRegex), {u"a1! b2!"}},
        {"anchor whole word splits at the first", {u"cats cat dog"}, Anchor(u"cat", u"[\n]", false, kWholeWord),
         {u"cats cat[", u"] dog"}},
    });
}

TEST(MatchOptions, ClassicOptionsKeepThePlainSearch)
{
    EditTask task = Words(u"a", u"b", MatchOptions{});
    auto compiled = CompileTaskFinds(task);
    // The result holds either the compiled finds or something else, and std::get throws on the
    // wrong alternative, so the type is asserted first. Null in a box means no pattern was
    // compiled for it, so the plain search stays in use.
    ASSERT_TRUE(std::holds_alternative<CompiledTaskFinds>(compiled));
    for (const auto& box : std::get<CompiledTaskFinds>(compiled).boxes)
        EXPECT_EQ(box, nullptr);
}

TEST(MatchOptions, BadPatternsNameTheBoxPositionAndReason)
{
    // Positions are 1-based, and text that stops too early is reported one past its end: ab(c has
    // four characters and gives 5. In a new text of several lines the position counts within its
    // own line, so the escape in the second line gives 3. With whole word on, a)(b must still be
    // refused at 2, although a group put around it would balance the parentheses.
    struct BadCase {
        const char* name;
        EditTask task;
        FindBox box;
        std::size_t position;
    };
    const BadCase cases[] = {
        {"open group", Words(u"ab(c", u"", kRegex), FindBox::OldWord1, 5},
        {"second word", Words(u"ok", u"", kRegex, u"x[", u""), FindBox::OldWord2, 3},
        {"stray parenthesis with whole word", Words(u"a)(b", u"", kRegexWholeWord), FindBox::OldWord1, 2},
        {"one-line old text", OldText(u"*x", u"", kRegex), FindBox::OldText, 1},
        {"line term", LineTerms(u"a", u"\\", LineJoin::Or, kRegex), FindBox::LineTerm2, 2},
        {"anchor word", Anchor(u"a{2,1}", u"x", true, kRegex), FindBox::AnchorWord, 6},
        {"unknown group in the new word", Words(u"(a)", u"$1$2", kRegex), FindBox::NewWord1, 5},
        {"unknown name in the new word", Words(u"ok", u"", kRegex, u"(?<n>a)", u"${m}"), FindBox::NewWord2, 5},
        {"unfinished group reference", Words(u"(a)", u"${1", kRegex), FindBox::NewWord1, 4},
        {"bad escape in a new text line", OldText(u"(a)", u"ok\n\\c", kRegex), FindBox::NewText, 3},
    };
    for (const BadCase& c : cases) {
        const std::optional<FindBoxError> error = TaskPatternError(c.task);
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_EQ(error->box, c.box) << c.name;
        EXPECT_EQ(error->error.position, c.position) << c.name;
        EXPECT_FALSE(error->error.reason.empty()) << c.name;
    }
    // The same texts are fine where they are literal or the option is off.
    EXPECT_FALSE(TaskPatternError(Words(u"ab(c", u"", kAnyCase)));
    EXPECT_FALSE(TaskPatternError(Words(u"a", u"$9 ${x", kAnyCase)));
    EXPECT_FALSE(TaskPatternError(Range(u"(", u"[", u"", kRegex)));
    // A bad pattern in a box the page does not read does not refuse the run.
    EditTask other = OldText(u"x", u"y", kRegex);
    other.word.OldWord1 = u"(";
    EXPECT_FALSE(TaskPatternError(other));
}

TEST(MatchOptions, RunawayMatchFailsTheWalk)
{
    // The run of 5000 letters can be divided among the repeats in a vast number of ways, and each
    // fails at the exclamation mark, where $ does not hold. The walk has to give up with a message
    // about a limit instead of trying them all.
    const std::u16string line = std::u16string(5000, u'a') + u"!";
    const EditTask tasks[] = {
        Words(u"(a+)+$", u"x", kRegex),
        Words(u"(a|aa)+$", u"x", kRegex),
        OldText(u"(a*)*$", u"x", kRegexEvery),
        LineTerms(u"(a+)+$", u"", LineJoin::Or, kRegex),
        Anchor(u"(a+)+$", u"x", true, kRegex),
    };
    for (const EditTask& task : tasks) {
        // The first line, a, matches all of these patterns, so it would be edited before the walk
        // reaches the long one. A failed walk must report no change all the same.
        LineBuffer buffer({u"a", line, u"a"}, true);
        NeverStopHost host;
        const WalkOutcome outcome = WalkDocument(buffer, task, host);
        EXPECT_TRUE(outcome.failed());
        EXPECT_FALSE(outcome.changed);
        EXPECT_NE(outcome.failure.find("limit"), std::string::npos) << outcome.failure;
        LineBuffer again({u"a", line}, true);
        // LineWalk returns a single bool, so a failure looks the same as an unchanged document; a
        // caller that must tell them apart needs the outcome of WalkDocument.
        EXPECT_FALSE(LineWalk(again, task, host));
    }
}

TEST(MatchOptions, InvalidUtf16IsMatchedAround)
{
    const std::u16string broken = std::u16string(u"a") + char16_t(0xD800) + u"b a";
    ExpectCases({
        {"lone surrogate", {broken}, Words(u"\\ba\\b", u"X", kRegex),
         {std::u16string(u"X") + char16_t(0xD800) + u"b X"}},
        {"lone surrogate any case", {broken}, Words(u"B", u"c", kAnyCase),
         {std::u16string(u"a") + char16_t(0xD800) + u"c a"}},
    });
}

}  // namespace

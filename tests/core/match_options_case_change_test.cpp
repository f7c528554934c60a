#include "walk_test_support.h"

#include "core/case_change.h"
#include "core/line_walk.h"
#include "core/task_finds.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr MatchOptions kRegex{true, true, false, false};

EditTask Words(std::u16string pattern, std::u16string replacement)
{
    WordSettings word;
    word.OldWord1 = std::move(pattern);
    word.NewWord1 = std::move(replacement);
    EditTask task = PageTask(word);
    task.match = kRegex;
    return task;
}

Lines WalkWords(const Lines& before, const std::u16string& pattern, const std::u16string& replacement)
{
    LineBuffer buffer(before, true);
    NeverStopHost host;
    const WalkOutcome outcome = WalkDocument(buffer, Words(pattern, replacement), host);
    EXPECT_EQ(outcome.failure, "") << "replacement of size " << replacement.size();
    return buffer.lines();
}

// Code points as perl's script reads and writes them: hexadecimal, comma-separated.
std::string HexOf(std::u16string_view text)
{
    std::ostringstream out;
    out << std::hex << std::uppercase;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out << (i == 0 ? "" : ",");
        char32_t c = text[i];
        if (U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]))
            c = U16_GET_SUPPLEMENTARY(c, text[++i]);
        out << static_cast<unsigned long>(c);
    }
    return out.str();
}

std::u16string TextOfHex(const std::string& hex)
{
    std::u16string text;
    std::istringstream in(hex);
    for (std::string item; std::getline(in, item, ',');) {
        const auto c = static_cast<char32_t>(std::stoul(item, nullptr, 16));
        if (c > 0xFFFF) {
            text += static_cast<char16_t>(U16_LEAD(c));
            text += static_cast<char16_t>(U16_TRAIL(c));
        } else {
            text += static_cast<char16_t>(c);
        }
    }
    return text;
}

bool HavePerl()
{
    return std::system("perl -e 1 >/dev/null 2>&1") == 0;
}

// perl's output for script run on input, each given as text.
std::string RunPerl(const std::string& name, const std::string& script, const std::string& input)
{
    const std::string scriptPath = ::testing::TempDir() + name + ".pl";
    const std::string inputPath = ::testing::TempDir() + name + ".in";
    std::ofstream(scriptPath) << script;
    std::ofstream(inputPath) << input;
    const std::string command = "perl '" + scriptPath + "' '" + inputPath + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string output;
    char buffer[1 << 16];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

// For each code point of the plane but surrogates: its hex, L when perl calls it a
// letter or cased, N when perl does not know it, then uc, lc, ucfirst and lcfirst.
constexpr const char* kPlaneScript = R"(
use feature "unicode_strings";
no warnings;
sub hexes { join ",", map { sprintf "%X", ord } split //, $_[0] }
for my $cp (0 .. 0xFFFF) {
    next if $cp >= 0xD800 && $cp <= 0xDFFF;
    my $c = chr $cp;
    my $kind = $c =~ /\p{L}|\p{Cased}/ ? "L" : $c =~ /\p{Cn}/ ? "N" : next;
    print join(" ", sprintf("%X", $cp), $kind, hexes(uc $c), hexes(lc $c), hexes(ucfirst $c), hexes(lcfirst $c)), "\n";
}
)";

struct PerlAnswer {
    bool known = false;
    std::u16string changed[4];
};

bool IcuCallsLetterOrCased(char32_t c)
{
    return (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0 || u_hasBinaryProperty(c, UCHAR_CASED);
}

int IcuAgeMajor(char32_t c)
{
    UVersionInfo age;
    u_charAge(c, age);
    return age[0];
}

TEST(MatchOptionsCaseChange, EveryLetterOfThePlaneAsPerlChangesIt)
{
    if (!HavePerl())
        GTEST_SKIP() << "perl is not installed: its uc, lc, ucfirst and lcfirst are the expectations here";
    std::map<char32_t, PerlAnswer> perl;
    std::istringstream rows(RunPerl("case_plane", kPlaneScript, ""));
    for (std::string row; std::getline(rows, row);) {
        std::istringstream fields(row);
        std::string cp, kind;
        PerlAnswer answer;
        fields >> cp >> kind;
        answer.known = kind == "L";
        for (std::u16string& changed : answer.changed) {
            std::string hex;
            fields >> hex;
            changed = TextOfHex(hex);
        }
        const auto c = static_cast<char32_t>(std::stoul(cp, nullptr, 16));
        if (answer.known || IcuCallsLetterOrCased(c))
            perl.emplace(c, std::move(answer));
    }
    ASSERT_FALSE(perl.empty()) << "perl printed no letters";

    Lines letters;
    for (const auto& entry : perl)
        letters.push_back(std::u16string(1, static_cast<char16_t>(entry.first)));
    const char16_t* templates[4] = {u"\\U$0", u"\\L$0", u"\\u$0", u"\\l$0"};
    Lines ours[4];
    for (int i = 0; i < 4; ++i)
        ours[i] = WalkWords(letters, u".+", templates[i]);

    int newestPerlKnows = 0;
    for (const auto& [c, answer] : perl)
        if (answer.known)
            newestPerlKnows = std::max(newestPerlKnows, IcuAgeMajor(c));
    std::size_t compared = 0;
    std::size_t unknownAlike = 0;
    std::size_t newer = 0;
    std::vector<std::string> wrong;
    std::size_t line = 0;
    for (const auto& [c, answer] : perl) {
        bool agrees = true;
        for (int i = 0; i < 4; ++i)
            agrees = agrees && ours[i][line] == answer.changed[i];
        ++line;
        // ICU's Unicode is newer than perl's: perl leaves letters it does not know as they are.
        if (!agrees && !answer.known && IcuAgeMajor(c) > newestPerlKnows) {
            ++newer;
            continue;
        }
        ++compared;
        unknownAlike += answer.known ? 0 : 1;
        if (!agrees && wrong.size() < 20)
            wrong.push_back(HexOf(letters[line - 1]) + (answer.known ? "" : " (unknown to perl)"));
    }
    EXPECT_TRUE(wrong.empty()) << "differ from perl (first 20): " << ::testing::PrintToString(wrong);
    std::cout << compared << " code points as perl changes them (" << unknownAlike
              << " unknown to perl's Unicode " << newestPerlKnows << " and left alike); " << newer
              << " left out, newer than that\n";
}

struct NamedCase {
    const char* name;
    std::u16string line;
    std::u16string pattern;
    std::u16string replacement;
    std::u16string after;
};

// Each row is what perl's s/pattern/replacement/g makes of the line, and is checked
// against perl again when it is installed.
const std::vector<NamedCase>& NamedCases()
{
    static const std::vector<NamedCase> cases = {
        {"sharp s upper is two letters", u"straße", u"\\w+", u"\\U$0", u"STRASSE"},
        {"sharp s first is titlecase", u"ßa", u"\\w+", u"\\u$0", u"Ssa"},
        {"long s", u"ſ", u"\\w+", u"\\U$0\\E|\\u$0", u"S|S"},
        {"iota and ypogegrammeni", u"ι\u0345", u".", u"\\U$0\\E|\\u$0", u"Ι|ΙΙ|Ι"},
        {"micro sign", u"µ", u".", u"\\U$0", u"Μ"},
        {"final sigma upper", u"ς", u".", u"\\U$0\\E|\\u$0", u"Σ|Σ"},
        {"no final sigma when lowered", u"ΟΔΟΣ ΑΣ.", u".+", u"\\L$0", u"οδοσ ασ."},
        {"dotless i", u"ı", u".", u"\\U$0", u"I"},
        {"dotted capital I lowered", u"İSTANBUL", u".+", u"\\L$0\\E|\\l$0", u"i̇stanbul|i̇STANBUL"},
        {"dz digraph titlecase", u"ǆ ǅ Ǆ", u"\\S", u"\\u$0", u"ǅ ǅ ǅ"},
        {"dz digraph upper and lower", u"ǅ", u".", u"\\U$0\\L$0\\E\\l$0", u"Ǆǆǆ"},
        {"n preceded by apostrophe", u"ŉ", u".", u"\\U$0\\E|\\u$0", u"ʼN|ʼN"},
        {"ff ligature", u"ﬀ", u".", u"\\U$0\\E|\\u$0\\E|\\L$0", u"FF|Ff|ﬀ"},
        {"one letter to three", u"ΐΐ", u".+", u"\\U$0", u"\u0399\u0308\u0301\u0399\u0308\u0301"},
        {"surrogate pair letter", u"𐐨𐐀", u".+", u"\\U$0\\E|\\L$0\\E|\\u$0\\E|\\l\\U$0", u"𐐀𐐀|𐐨𐐨|𐐀𐐀|𐐨𐐀"},
        {"title of the lowered", u"ǄEMAL", u".+", u"\\u\\L$0", u"ǅemal"},
        {"lower then title is read as title of the lowered", u"ǄEMAL", u".+", u"\\L\\u$0", u"ǅemal"},
        {"title of the uppered", u"ǆemal", u".+", u"\\u\\U$0", u"ǅEMAL"},
        {"upper of the titled", u"ǆemal", u".+", u"\\U\\u$0", u"ǄEMAL"},
        {"upper then lower first", u"straße", u".+", u"\\U\\l$0", u"sTRASSE"},
        {"upper ends at E", u"hello world", u"(\\w+) (\\w+)", u"\\U$1\\E $2", u"HELLO world"},
        {"lower ends upper", u"ab CD", u"(\\w+) (\\w+)", u"\\U$1 \\L$2!", u"AB cd!"},
        {"title inside upper spans to E", u"abcdef", u"(..)(..)(..)", u"\\U$1\\u$2\\E$3", u"ABCDef"},
        {"lower ends the title inside upper", u"abcdef", u"(..)(..)(..)", u"\\U$1\\u$2\\L$3", u"ABCDef"},
        {"title spans the text behind", u"ab", u"(\\w)(\\w)", u"\\u-$1$2", u"-ab"},
        {"escaped backslash before U", u"ab", u"\\w+", u"\\\\U$0", u"\\Uab"},
        {"case escape before an unset group", u"ßx", u"(\\w+)(\\d)?", u"\\u$2$1", u"Ssx"},
        {"upper of an unset group only", u"ab", u"(\\w+)(\\d)?", u"\\U$2\\E$1", u"ab"},
        {"literal text changes too", u"x", u"x", u"\\Ustraße\\E!", u"STRASSE!"},
        {"ASCII with escapes", u"say Hello World", u"(\\w+) (\\w+) (\\w+)", u"\\u$1 \\L$2 \\U$3", u"Say hello WORLD"},
    };
    return cases;
}

// Applies each case's substitution in perl and prints the lines, hex-encoded.
constexpr const char* kNamedScript = R"(
use feature "unicode_strings";
no warnings;
sub text { join "", map { chr hex } split /,/, $_[0] }
sub hexes { join ",", map { sprintf "%X", ord } split //, $_[0] }
while (my $row = <>) {
    chomp $row;
    my ($line, $pattern, $replacement) = map { text($_) } split / /, $row;
    # The whole match is $0 to the engine, $& to perl.
    $replacement =~ s/\$0/\$&/g;
    $line =~ s/$pattern/'"' . $replacement . '"'/gee;
    print hexes($line), "\n";
}
)";

TEST(MatchOptionsCaseChange, NamedCasesAsPerlMakesThem)
{
    for (const NamedCase& c : NamedCases())
        EXPECT_EQ(WalkWords({c.line}, c.pattern, c.replacement), Lines{c.after}) << c.name;
    if (!HavePerl())
        GTEST_SKIP() << "perl is not installed: the rows were not checked against it";
    std::string input;
    for (const NamedCase& c : NamedCases())
        input += HexOf(c.line) + " " + HexOf(c.pattern) + " " + HexOf(c.replacement) + "\n";
    std::istringstream answers(RunPerl("case_named", kNamedScript, input));
    for (const NamedCase& c : NamedCases()) {
        std::string hex;
        ASSERT_TRUE(std::getline(answers, hex)) << "perl stopped before " << c.name;
        EXPECT_EQ(TextOfHex(hex), c.after) << "perl disagrees with the row " << c.name;
    }
}

TEST(MatchOptionsCaseChange, EngineRulesThatPerlDoesNotShare)
{
    const std::u16string lone = std::u16string(u"ß") + char16_t(0xD800) + u"ǆ";
    const struct {
        const char* name;
        std::u16string line;
        std::u16string replacement;
        std::u16string after;
    } cases[] = {
        {"quoted escapes stay text", u"ab", u"\\Q\\U\\E$0", u"\\Uab"},
        {"quoted text is changed", u"ab", u"\\U\\Qa.b\\E$0", u"A.BAB"},
        {"case escape in a conditional is the engine's", u"ab", u"${0:+\\U$0:x}", u"AB"},
        {"conditional under a case escape", u"ab", u"\\u${0:+$0:x}", u"Ab"},
        {"lone surrogate between matches", lone, u"\\U$0", std::u16string(u"SS") + char16_t(0xD800) + u"Ǆ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WalkWords({c.line}, u".+", c.replacement), Lines{c.after}) << c.name;
}

TEST(MatchOptionsCaseChange, BadReplacementsAreRefusedWhereTheyFail)
{
    // The same fault is found at the same place, whatever case escapes stand before it.
    const std::u16string faults[] = {u"$2", u"${1", u"\\c", u"${x}", u"${1:+a", u"\\x{zz}"};
    for (const std::u16string& fault : faults) {
        const auto bare = TaskPatternError(Words(u"(a)", u"ab" + fault));
        const auto escaped = TaskPatternError(Words(u"(a)", u"\\Ua\\u\\Lb" + fault));
        ASSERT_TRUE(bare.has_value()) << HexOf(fault);
        ASSERT_TRUE(escaped.has_value()) << HexOf(fault);
        EXPECT_EQ(escaped->box, FindBox::NewWord1);
        EXPECT_EQ(escaped->error.position, bare->error.position + 6) << HexOf(fault);
        EXPECT_EQ(escaped->error.reason, bare->error.reason);
    }
    for (const std::u16string ok : {u"\\U$1\\E", u"\\u\\L$1", u"\\\\U", u"${1:+\\U$1:\\l}", u"\\Q\\E\\U"})
        EXPECT_FALSE(TaskPatternError(Words(u"(a)", ok))) << HexOf(ok);
}

TEST(MatchOptionsCaseChange, ChangesBeyondTheWalk)
{
    EXPECT_EQ(ChangeCase(u"", CaseChange::TitleFirst), u"");
    EXPECT_EQ(ChangeCase(u"aΣ", CaseChange::Lower), u"aσ");
    EXPECT_EQ(ChangeCase(u"ﬀx", CaseChange::TitleFirst), u"Ffx");
    std::u16string text = u"keep ßa";
    ChangeCaseFrom(text, 5, CaseChange::TitleFirst);
    EXPECT_EQ(text, u"keep Ssa");
    ChangeCaseFrom(text, 8, CaseChange::Upper);
    EXPECT_EQ(text, u"keep Ssa");
    ChangeCaseFrom(text, 0, CaseChange::Upper);
    EXPECT_EQ(text, u"KEEP SSA");
    const std::u16string lone(1, char16_t(0xDC00));
    EXPECT_EQ(ChangeCase(lone + u"ß", CaseChange::Upper), lone + u"SS");
    EXPECT_EQ(ChangeCase(lone + u"ß", CaseChange::TitleFirst), lone + u"ß");
}

}  // namespace

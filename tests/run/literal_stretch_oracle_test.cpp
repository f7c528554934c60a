// A save written while walking replaces a plain literal a stretch of whole lines at a time,
// in the file's bytes. What it writes, counts and lets go is checked against the same walk
// stepping every line, on generated files (mixed breaks, CR only, invalid UTF-8, lines of
// megabytes, overlapping finds), with the stretches, the gate's window and the search ahead's
// chunks around their sizes, and against perl.

#include "core/line_gate.h"
#include "document/chunked_output.h"
#include "tests/run/walk_save_oracle.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

GateSettings WithStretches(GateSettings gate, bool on, std::size_t bytes = kLiteralStretchBytes)
{
    gate.stretches = {on, bytes};
    return gate;
}

void ExpectSameSave(const std::string& file, const EditTask& task, const GateSettings& gate, const std::string& name)
{
    const WalkSaved stepped = SaveWhileWalking(file, task, WithStretches(gate, false));
    const WalkSaved stretched = SaveWhileWalking(file, task, gate);
    EXPECT_TRUE(stretched.written == stepped.written) << name;
    EXPECT_EQ(stretched.lines, stepped.lines) << name;
    EXPECT_EQ(stretched.edits, stepped.edits) << name;
    EXPECT_EQ(stretched.replacements, stepped.replacements) << name;
    EXPECT_EQ(stretched.changed, stepped.changed) << name;
}

EditTask Word(std::u16string old, std::u16string replacement, std::u16string old2 = {})
{
    WordSettings word;
    word.OldWord1 = std::move(old);
    word.NewWord1 = std::move(replacement);
    word.OldWord2 = std::move(old2);
    word.NewWord2 = u"2nd";
    return PageTask(word);
}

EditTask Text(std::u16string old, std::vector<std::u16string> replacement, bool everyOccurrence)
{
    TextSettings text;
    text.OldText = {std::move(old)};
    text.NewText = std::move(replacement);
    EditTask task = PageTask(text);
    task.match.EveryOccurrence = everyOccurrence;
    return task;
}

EditTask WithMatch(EditTask task, bool matchCase, bool wholeWord, bool preserveCase)
{
    task.match.MatchCase = matchCase;
    task.match.WholeWord = wholeWord;
    task.match.PreserveCase = preserveCase;
    return task;
}

struct NamedTask {
    const char* name;
    EditTask task;
    bool stretched = true;  // else the walk steps every line anyway
};

std::vector<NamedTask> Tasks()
{
    return {
        {"word", Word(u"Contoso", u"Fabrikam")},
        {"word removed", Word(u"Contoso", u"")},
        {"overlapping word", Word(u"aa", u"b")},
        {"word in its new text", Word(u"a", u"aa")},
        {"word of two-byte letters", Word(u"\u00e9t\u00e9", u"\u00fc")},
        {"new word with a break", Word(u"Contoso", u"Fab\r\nrikam")},
        {"two words", Word(u"Contoso", u"Fabrikam", u"Fab"), false},
        {"word with a break", Word(u"o\nC", u"x"), false},
        {"word of any case", WithMatch(Word(u"contoso", u"x"), false, false, false), false},
        {"whole word", WithMatch(Word(u"Contoso", u"x"), true, true, false), false},
        {"case kept", WithMatch(Word(u"Contoso", u"fabrikam"), true, false, true), false},
        {"text everywhere", Text(u"Contoso", {u"Fab"}, true)},
        {"text first in each line", Text(u"Contoso", {u"Fab"}, false)},
        {"overlapping text first in each line", Text(u"aa", {u"b"}, false)},
        {"text removed", Text(u"Contoso", {}, true)},
        {"text of two lines", Text(u"Contoso", {u"Fab", u"rikam"}, true), false},
    };
}

// Lines of 0 to 300 bytes (one in 60 up to 600 KiB), bytes that are no UTF-8, the finds on
// some lines and their first bytes on others.
std::string GeneratedFile(std::mt19937& random, std::size_t bytes, bool crOnly)
{
    static const FileShape shape{60, 600 << 10, 10, 3,
                                 {"Contos", "ontoso", "Cont", "x", "aaa", "a", "\xc3\xa9t\xc3\xa9", "\xc3", "\xff",
                                  "\xc3\xa9t", "line of text ", "C"}};
    return GeneratedFile(random, bytes, crOnly, shape);
}

TEST(LiteralStretchOracle, StretchesWriteAndCountWhatSteppingEveryLineDoes)
{
    const std::size_t window = kGateWindowBytes;
    const std::size_t stretch = kLiteralStretchBytes;
    const std::vector<GateSettings> gates = {
        WithStretches({}, true, 1),
        WithStretches({}, true, 2),
        WithStretches({}, true, 7),
        WithStretches({}, true, 64),
        WithStretches({}, true, 4096),
        WithStretches({}, true, stretch - 1),
        WithStretches({}, true, stretch),
        WithStretches({}, true, stretch + 1),
        WithStretches({5, {}}, true, 300),
        WithStretches({window - 1, {}}, true, window),
        WithStretches({window + 1, {}}, true, window),
        // The search ahead, its chunks around a stretch's size.
        WithStretches({window, {3, 0, 4095, kFindScanMostPerChunk}}, true, 4096),
        WithStretches({window, {3, 0, 4096, 2}}, true, 4096),
        WithStretches({window, {3, 0, 4097, kFindScanMostPerChunk}}, true, 4096),
    };
    std::mt19937 random(34);
    for (int round = 0; round < 3; ++round) {
        // The last round's file starts with a byte order mark, which the stretches' places count.
        const std::string file = (round == 2 ? "\xEF\xBB\xBF" : "") + GeneratedFile(random, 1 << 20, round == 1);
        for (const NamedTask& t : Tasks())
            for (std::size_t g = 0; g < gates.size(); g += t.stretched ? 1 : 5)
                ExpectSameSave(file, t.task, gates[g],
                               std::string(t.name) + ", round " + std::to_string(round) + ", gate " + std::to_string(g));
    }
}

TEST(LiteralStretchOracle, EdgesOfAStretchAndOfADirectWrite)
{
    // The first line is changed before the save starts, so the first stretch starts after it
    // (the mark keeps the file UTF-8 on every system).
    const std::string first = "\xEF\xBB\xBF" "Contoso\n";
    const char* const lineBreaks[] = {"\n", "\r\n", "\r"};
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* lineBreak : lineBreaks) {
        const std::string kind = lineBreak[0] == '\n' ? "LF" : lineBreak[1] != 0 ? "CR LF" : "CR";
        for (const int shift : {-1, 0, 1}) {
            // A break (a CR LF's CR) just before, on and just after the stretch's last byte, the
            // find on both sides of it.
            const std::size_t length = kLiteralStretchBytes - 1 + shift;
            const std::string line = "Contoso" + std::string(length - 14, 'x') + "Contoso";
            files.emplace_back("break " + std::to_string(shift) + " " + kind,
                               first + line + lineBreak + "Contoso" + lineBreak + "next" + lineBreak);
            // Between two finds, the bytes of a direct write, or one less or more.
            files.emplace_back("gap " + std::to_string(shift) + " " + kind,
                               first + "Contoso" + std::string(kDirectWriteBytes + shift, 'y') + "Contoso" +
                                   lineBreak + std::string(kDirectWriteBytes + shift, 'y') + lineBreak + "Contoso");
        }
    }
    const std::vector<NamedTask> tasks = Tasks();
    for (const auto& [name, file] : files)
        for (const std::size_t stretch : {kLiteralStretchBytes - 1, kLiteralStretchBytes, kLiteralStretchBytes + 1})
            for (const NamedTask& t : {tasks[0], tasks[12]})
                ExpectSameSave(file, t.task, WithStretches({}, true, stretch),
                               name + ", " + t.name + ", stretch " + std::to_string(stretch));
}

TEST(LiteralStretchOracle, LinesGoAStretchAtATimeAndALongerLineIsStepped)
{
    // Lines of 10 bytes, every one changed, in stretches of 95 bytes: nine lines a stretch. The
    // mark makes the file UTF-8 where plain ASCII would be read in the system's code page.
    std::string file = "\xEF\xBB\xBF";
    for (int i = 0; i < 100; ++i)
        file += "hello " + std::to_string(100 + i) + "\n";
    const std::string longLine = "hello" + std::string(200, 'z') + "\n";
    const WalkSaved saved =
        SaveWhileWalking(file + longLine + file.substr(3), Word(u"hello", u"bye"), WithStretches({}, true, 95));
    ASSERT_FALSE(saved.batches.empty());
    std::size_t lines = 0;
    std::size_t ofOne = 0;
    for (const std::size_t batch : saved.batches) {
        EXPECT_TRUE(batch == 9 || batch == 1) << batch;
        ofOne += batch == 1;
        lines += batch;
    }
    // The first line, changed before the save; 99 after it (11 stretches); the long line,
    // stepped; 100 after it, the last of them a stretch of its own.
    EXPECT_EQ(ofOne, 3u);
    EXPECT_EQ(lines, 201u);
    EXPECT_EQ(saved.replacements, 201u);
    EXPECT_EQ(saved.edits, 1u);  // every line changed: one stretch
}

TEST(LiteralStretchOracle, StretchesWriteWhatPerlWrites)
{
    if (!HavePerl())
        GTEST_SKIP() << "no perl";
    const struct {
        const char* task;
        const char* perl;
    } cases[] = {
        {"word", "s/Contoso/Fabrikam/g"},
        {"overlapping word", "s/aa/b/g"},
        {"word of two-byte letters", "s/\\xc3\\xa9t\\xc3\\xa9/\\xc3\\xbc/g"},
        // The first in each line: a line is a run of bytes between breaks, CR, LF or CR LF.
        {"text first in each line", "s/(?<![^\\r\\n])([^\\r\\n]*?)Contoso/$1Fab/g"},
    };
    std::mt19937 random(340);
    for (int round = 0; round < 2; ++round) {
        const std::string file = GeneratedFile(random, 2 << 20, round == 1);
        for (const auto& c : cases)
            for (const NamedTask& t : Tasks())
                if (std::string(t.name) == c.task) {
                    const std::string expected = PerlOf(c.perl, file);
                    ASSERT_FALSE(expected.empty());
                    for (const std::size_t stretch : {std::size_t{100}, kLiteralStretchBytes})
                        EXPECT_TRUE(SaveWhileWalking(file, t.task, WithStretches({}, true, stretch)).written ==
                                    expected)
                            << c.task << ", round " << round << ", stretch " << stretch;
                }
    }
}

}  // namespace

#include "diff/accepted_changes.h"
#include "run/run_driver.h"
#include "run/stretch_replacements.h"
#include "tests/run/review_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace review_test;

EditTask Replace(ReplaceKind kind)
{
    EditTask task;
    task.TaskKind = TaskKind::Replace;
    task.ReplaceKind = kind;
    return task;
}

EditTask Words(std::u16string oldWord, std::u16string newWord)
{
    EditTask task = Replace(ReplaceKind::Word);
    task.word.OldWord1 = std::move(oldWord);
    task.word.NewWord1 = std::move(newWord);
    return task;
}

EditTask LinesWith(std::u16string term, std::u16string replacement, LineRule rule = LineRule::ReplaceIncluding)
{
    EditTask task = Replace(ReplaceKind::Line);
    task.line.LineTerm1 = std::move(term);
    task.line.LineReplacement = std::move(replacement);
    task.line.LineRule = rule;
    return task;
}

EditTask EmptyLines(bool squeeze)
{
    EditTask task = Replace(ReplaceKind::Line);
    task.line.LineMode = LineMode::LineModeNone;
    (squeeze ? task.line.SqueezeEmptyLines : task.line.RemoveEmptyLines) = true;
    return task;
}

EditTask LineRange(int begin, int count, std::vector<std::u16string> newText)
{
    EditTask task = Replace(ReplaceKind::Line);
    task.line.LineMode = LineMode::LinesByPosition;
    task.line.LineBegin = begin;
    task.line.LineCount = count;
    task.line.LineNewText = std::move(newText);
    return task;
}

EditTask Texts(std::vector<std::u16string> oldText, std::vector<std::u16string> newText, bool every = true)
{
    EditTask task = Replace(ReplaceKind::Text);
    task.text.OldText = std::move(oldText);
    task.text.NewText = std::move(newText);
    task.match.EveryOccurrence = every;
    return task;
}

EditTask InsertAt(InsertMode mode, InsertFrom from, std::vector<std::u16string> text)
{
    EditTask task;
    task.TaskKind = TaskKind::Insert;
    task.insert.InsertMode = mode;
    task.insert.InsertFrom = from;
    task.insert.AnchorWord = u"cat";
    task.insert.InsertLineText = text.front();
    task.insert.InsertText = std::move(text);
    return task;
}

EditTask Recipe(std::vector<EditTask> steps)
{
    EditTask recipe;
    for (EditTask& step : steps)
        recipe.Steps.push_back({std::move(step), true});
    return recipe;
}

// Long stretches of plain lines (passed over in bulk by the walk), with empty lines, lines
// of x and lines holding the word up to three times, in mixed breaks.
std::string Generated(unsigned seed, const std::string& word)
{
    std::mt19937 random(seed);
    std::string text;
    for (int line = 0; line < 4000; ++line) {
        const std::string lineBreak = random() % 4 == 0 ? "\r\n" : "\n";
        const unsigned pick = random() % 100;
        if (pick < 3) {
            for (unsigned k = 0; k <= random() % 3; ++k)
                text += "the " + word + " sat ";
        } else if (pick < 5) {
            text += "x";
        } else if (pick < 8) {
            text += "";
        } else {
            text += "plain words on line " + std::to_string(line);
        }
        text += lineBreak;
    }
    return text + "last " + word + " sat";
}

std::string Utf16LittleEndian(const std::string& ascii)
{
    std::string wide = "\xFF\xFE";
    for (const char c : ascii)
        wide += std::string{c, '\0'};
    return wide;
}

class StretchReplacementsTest : public TreeFixture {
protected:
    // The change a review's dry run captures of one file.
    RowChange reviewed(const std::string& path, EditTask edit, ChangeCapture capture = ChangeCapture::Bytes)
    {
        edit.save = task.save;
        struct Keep final : RunSink {
            std::vector<RowChange> changes;
            void rowChanged(std::size_t, const RowChange& change) override { changes.push_back(change); }
        } sink;
        FileList list;
        list.AddFile(path);
        RunDriver driver(files, sink, [] { return std::string("12/14/2026"); });
        EXPECT_FALSE(driver.run(list, edit, {RunWrites::Nothing, capture}).refused);
        EXPECT_EQ(sink.changes.size(), 1u);
        return sink.changes.empty() ? RowChange{} : sink.changes.front();
    }

    // grep's count of the word in a stretch's old lines.
    std::size_t grepCount(const ChangeStretches& stretches, const ChangeBlock& block, const std::string& word)
    {
        std::string old;
        for (std::size_t line = block.beforeStart; line < block.beforeEnd; ++line)
            old += stretches.before[line];
        const std::string path = write("stretch.txt", old);
        const std::string command = "grep -oF '" + word + "' '" + path + "' | wc -l";
        FILE* pipe = popen(command.c_str(), "r");
        std::size_t count = SIZE_MAX;
        if (pipe == nullptr || std::fscanf(pipe, "%zu", &count) != 1)
            count = SIZE_MAX;
        if (pipe != nullptr)
            pclose(pipe);
        return count;
    }
};

struct Case {
    const char* name;
    EditTask task;
    const char* literal;  // the word each stretch's count (a recipe's first step's) is grep's count of
};

std::vector<Case> Cases()
{
    return {
        {"word in lines", Words(u"cat", u"dog"), "cat"},
        {"line with the word replaced", LinesWith(u"cat", u"a whole new line"), nullptr},
        {"line with the word removed", LinesWith(u"cat", u""), nullptr},
        {"lines without x removed", LinesWith(u"x", u"", LineRule::KeepIncluding), nullptr},
        {"empty lines squeezed", EmptyLines(true), nullptr},
        {"empty lines removed", EmptyLines(false), nullptr},
        {"a range of lines replaced by fewer", LineRange(7, 5, {u"one", u"two"}), nullptr},
        {"text at every place in a line", Texts({u"cat"}, {u"emu"}), "cat"},
        {"text over two lines joined", Texts({u"sat ", u"x"}, {u"joined"}), nullptr},
        {"text split into lines", Texts({u"cat"}, {u"c", u"a", u"t"}), "cat"},
        {"text at the first place", Texts({u"cat"}, {u"emu"}, false), nullptr},
        // A one-line insert counts the words it went at; a split at the word, the line it split.
        {"insert at the word", InsertAt(InsertMode::InsertAtWord, InsertFrom::LineHead, {u"["}), "cat"},
        {"insert splitting at the word", InsertAt(InsertMode::InsertAtWord, InsertFrom::LineHead, {u"a", u"b"}), nullptr},
        {"insert at line heads", InsertAt(InsertMode::InsertAtPosition, InsertFrom::LineHead, {u">> "}), nullptr},
        {"insert lines at the top", InsertAt(InsertMode::InsertAtPosition, InsertFrom::FileTop, {u"h1", u"h2"}), nullptr},
        {"recipe: words, then lines of x removed", Recipe({Words(u"cat", u"dog"), LinesWith(u"x", u"")}), "cat"},
        {"recipe: lines joined, then words", Recipe({Texts({u"sat ", u"x"}, {u"joined"}), Words(u"cat", u"dog")}),
         nullptr},
        {"recipe: split into lines, then text", Recipe({Texts({u"cat"}, {u"c", u"at"}), Texts({u"at"}, {u"AT"})}),
         nullptr},
    };
}

// Every stretch's replacements, by step of a recipe, add up to the file's own counts, for every
// page's edits, in UTF-8 and in UTF-16; a literal word's are grep's count in the stretch.
TEST_F(StretchReplacementsTest, EachStretchCountsItsReplacementsAndTheyAddUpToTheFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "grep is the oracle";
#endif
    unsigned seed = 1;
    for (const Case& c : Cases()) {
        const std::string plain = Generated(seed++, "cat");
        for (const bool wide : {false, true}) {
            const std::string before = wide ? Utf16LittleEndian(plain) : plain;
            const LineUnits units = wide ? LineUnits::Utf16LittleEndian : LineUnits::Bytes;
            const RowChange change = reviewed(write("tree/file.txt", before), c.task);
            ASSERT_GT(change.replacements, 0u) << c.name;
            const ChangeStretches stretches = StretchesOf(change.before.view(), change.after, units, units);
            ASSERT_FALSE(stretches.blocks.empty()) << c.name;
            const std::vector<StretchReplacements> counted =
                ReplacementsPerStretch(stretches.blocks, change.places, c.task.Steps.size());
            std::size_t total = 0;
            std::vector<std::size_t> steps(c.task.Steps.size(), 0);
            for (const StretchReplacements& stretch : counted) {
                total += stretch.total;
                EXPECT_EQ(std::accumulate(stretch.steps.begin(), stretch.steps.end(), std::size_t{0}),
                          c.task.Steps.empty() ? 0 : stretch.total)
                    << c.name;
                for (std::size_t step = 0; step < steps.size(); ++step)
                    steps[step] += stretch.steps[step];
            }
            EXPECT_EQ(total, change.replacements) << c.name << (wide ? " in UTF-16" : "");
            for (std::size_t step = 0; step < steps.size(); ++step)
                EXPECT_EQ(std::optional(steps[step]), change.stepReplacements[step]) << c.name << " step " << step;
            if (!c.literal || wide)
                continue;
            // Where the edit (a recipe's first step) only rewrites lines, each of its places is a
            // line of a stretch's new lines.
            for (const PlacedReplacements& place : change.places) {
                if (place.step != 0)
                    continue;
                const ChangeBlock& block = stretches.blocks[StretchHolding(stretches.blocks, place.line)];
                EXPECT_TRUE(block.afterStart <= place.line && place.line < block.afterEnd)
                    << c.name << ", line " << place.line;
            }
            for (std::size_t b = 0; b < stretches.blocks.size(); ++b)
                EXPECT_EQ(counted[b].steps.empty() ? counted[b].total : counted[b].steps.front(),
                          grepCount(stretches, stretches.blocks[b], c.literal))
                    << c.name << ", stretch " << b;
        }
    }
}

// Only a review's capture places replacements: the other captures keep nothing per line.
TEST_F(StretchReplacementsTest, OnlyACaptureOfTheBytesKeepsPlaces)
{
    const std::string path = write("tree/file.txt", Generated(7, "cat"));
    const RowChange bytes = reviewed(path, Words(u"cat", u"dog"));
    EXPECT_FALSE(bytes.places.empty());
    for (const ChangeCapture capture : {ChangeCapture::EditCounts, ChangeCapture::UnifiedDiff}) {
        const RowChange change = reviewed(path, Words(u"cat", u"dog"), capture);
        EXPECT_EQ(change.replacements, bytes.replacements);
        EXPECT_TRUE(change.places.empty());
    }
}

// The accepted stretches' counts, step by step of a recipe with a step switched off.
TEST(AcceptedReplacementsTest, SumsTheAcceptedStretchesByStep)
{
    EditTask recipe = Recipe({Words(u"a", u"b"), Words(u"c", u"d"), Words(u"e", u"f")});
    recipe.Steps[1].Enabled = false;
    const std::vector<StretchReplacements> stretches = {{3, {1, 0, 2}}, {4, {4, 0, 0}}, {5, {0, 0, 5}}};
    const AcceptedCounts some = AcceptedReplacements(recipe, stretches, {true, false, true});
    EXPECT_EQ(some.replacements, 8u);
    EXPECT_EQ(some.steps, (StepReplacements{1, std::nullopt, 7}));
    const AcceptedCounts none = AcceptedReplacements(recipe, stretches, {false, false, false});
    EXPECT_EQ(none.replacements, 0u);
    EXPECT_EQ(none.steps, (StepReplacements{0, std::nullopt, 0}));
    const AcceptedCounts plain = AcceptedReplacements(Words(u"a", u"b"), {{3, {}}, {4, {}}}, {false, true});
    EXPECT_EQ(plain.replacements, 4u);
    EXPECT_TRUE(plain.steps.empty());
}

// A place inside a stretch's new lines, where it removed lines, past it, and before the first.
TEST(StretchHoldingTest, GivesThePlaceToTheStretchThatHoldsItOrTheOneBefore)
{
    const std::vector<ChangeBlock> blocks = {{2, 3, 3, 5}, {6, 8, 8, 8}, {10, 11, 9, 10}};
    const std::vector<std::pair<std::size_t, std::size_t>> lines = {
        {0, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0}, {8, 1}, {9, 2}, {10, 2}, {500, 2}};
    for (const auto& [line, stretch] : lines)
        EXPECT_EQ(StretchHolding(blocks, line), stretch) << "line " << line;
}

}  // namespace

// The walk over a file's bytes, where the gate passes over lines that hold none of the
// find texts, against the walk over the same lines decoded, which has no gate: lines of
// any length, find texts on both sides of every window edge, windows of every size.

#include "core/line_gate.h"
#include "core/line_walk.h"
#include "document/document_io.h"
#include "tests/core/walk_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

FileBytes BytesOf(const std::string& file)
{
    auto copy = std::make_shared<std::string>(file);
    return FileBytes{std::shared_ptr<const char[]>(copy, copy->data()), copy->size()};
}

struct Walked {
    Lines lines;
    bool changed = false;
    std::string saved;
    std::size_t edits = 0;  // stretches of lines that differ from the file's
};

Walked WalkBytes(const std::string& file, const EditTask& task, std::size_t window)
{
    Document document = DecodeDocument(BytesOf(file));
    NeverStopHost host;
    const WalkOutcome outcome = WalkDocument(document.buffer, task, host, nullptr, GateSettings{window, {}});
    EXPECT_FALSE(outcome.failed()) << outcome.failure;
    KeepFormatWriter counter(document, [](std::string_view) {});
    counter.write(kEveryLine);
    counter.finish();
    return {document.buffer.lines(), outcome.changed, EncodeDocument(document, SaveForm::KeepFormat), counter.edits()};
}

// The lines the file is read as, held as UTF-16 texts, which the gate does not look at.
Walked WalkLines(const std::string& file, const EditTask& task)
{
    const Document read = DecodeDocument(BytesOf(file));
    LineBuffer buffer(read.buffer.lines(), read.buffer.EndsWithBreak());
    NeverStopHost host;
    const bool changed = LineWalk(buffer, task, host);
    return {buffer.lines(), changed, {}};
}

EditTask ReplaceWord(std::u16string find, std::u16string with)
{
    WordSettings word;
    word.OldWord1 = std::move(find);
    word.NewWord1 = std::move(with);
    return PageTask(word);
}

EditTask ReplaceText(std::u16string find, std::u16string with, bool everyOccurrence = false)
{
    TextSettings text;
    text.OldText = {std::move(find)};
    text.NewText = {std::move(with)};
    EditTask task = PageTask(text);
    task.match.EveryOccurrence = everyOccurrence;
    return task;
}

EditTask ReplaceLinesHolding(std::u16string term, std::u16string replacement = u"replaced")
{
    LineSettings line;
    line.LineTerm1 = std::move(term);
    line.LineReplacement = std::move(replacement);
    return PageTask(line);
}

EditTask InsertBehind(std::u16string anchor)
{
    InsertSettings insert;
    insert.InsertMode = InsertMode::InsertAtWord;
    insert.AnchorWord = std::move(anchor);
    insert.InsertText = {u"+"};
    return PageTask(insert);
}

// One find text at offset, in a line of filler that is otherwise free of it.
std::string LineWithFindAt(std::size_t length, std::size_t offset, const std::string& find)
{
    std::string line(length, 'x');
    if (offset + find.size() <= length)
        line.replace(offset, find.size(), find);
    return line;
}

// The save written while walking, as a row makes it: the walk up to its first change
// lets the lines it passes go, then the rest is written as the walk goes on.
struct StreamedSave {
    std::string written;
    std::size_t pieces = 0;             // the writes the sink was given
    std::size_t releasedBeforeChange = 0;  // lines let go before the first change
    std::size_t lines = 0;                 // lines let go in all, each counted once
    std::size_t edits = 0;
};

StreamedSave SaveWhileWalkingLikeARow(const std::string& file, const EditTask& task, const GateSettings& gate = {})
{
    Document document = DecodeDocument(BytesOf(file));
    NeverStopHost host;
    DocumentWalk walk(document.buffer, task, host, nullptr, gate);
    walk.untilChanged(DocumentWalk::PassedLines::Released);
    StreamedSave save;
    save.releasedBeforeChange = document.buffer.released();
    KeepFormatWriter writer(document, [&](std::string_view piece) {
        save.written += piece;
        ++save.pieces;
    });
    walk.toEnd(
        [&](std::size_t passed) {
            writer.write(passed);
            document.buffer.releaseBefore(passed);
        },
        DocumentWalk::Stops::BetweenSteps);
    writer.finish();
    save.lines = document.buffer.released();
    save.edits = writer.edits();
    return save;
}

// Whether the save written while walking is checked too (it doubles a walk's cost).
enum class AlsoStreamed { Yes, No };

void ExpectSameWalks(const char* name, const std::string& file, const EditTask& task,
                     std::initializer_list<std::size_t> windows, AlsoStreamed alsoStreamed = AlsoStreamed::Yes)
{
    const Walked expected = WalkLines(file, task);
    for (std::size_t window : windows) {
        const Walked got = WalkBytes(file, task, window);
        EXPECT_EQ(got.lines, expected.lines) << name << ", window " << window;
        EXPECT_EQ(got.changed, expected.changed) << name << ", window " << window;
        if (alsoStreamed == AlsoStreamed::No)
            continue;
        // Written as the walk goes, lines without a find pass in stretches that end where
        // the window's search does.
        const StreamedSave streamed = SaveWhileWalkingLikeARow(file, task, GateSettings{window, {}});
        EXPECT_TRUE(streamed.written == got.saved)
            << name << ", window " << window << ": the save written while walking";
        EXPECT_EQ(streamed.lines, got.lines.size()) << name << ", window " << window << ": lines passed in stretches";
        EXPECT_EQ(streamed.edits, got.edits) << name << ", window " << window << ": stretches changed";
    }
}

TEST(LongLineWalk, FindTextsAroundTheDefaultWindowEdge)
{
    // Offsets where a find text of five bytes ends before, touches, crosses or starts at
    // the first and second window edge, in lines just below, at and above those edges.
    const std::size_t edge = kGateWindowBytes;
    const std::string find = "hello";
    std::vector<std::size_t> offsets;
    for (std::size_t base : {edge, 2 * edge})
        for (std::size_t back = 0; back <= find.size() + 1; ++back)
            offsets.push_back(base - back);
    offsets.push_back(edge + 1);
    const std::size_t lengths[] = {edge - 1, edge, edge + 1, 2 * edge + 3, 3 * edge};
    for (const EditTask& task : {ReplaceWord(u"hello", u"bye"), ReplaceText(u"hello", u"bye"),
                                 ReplaceLinesHolding(u"hello"), InsertBehind(u"hello")}) {
        // Lines pass over in bulk alike for every gated task: one of them is saved while walking.
        const bool word = task.TaskKind == TaskKind::Replace && task.ReplaceKind == ReplaceKind::Word;
        const AlsoStreamed streamed = word ? AlsoStreamed::Yes : AlsoStreamed::No;
        for (std::size_t length : lengths) {
            ExpectSameWalks("absent", LineWithFindAt(length, length, find) + "\n", task, {kGateWindowBytes}, streamed);
            for (std::size_t offset : offsets) {
                const std::string line = LineWithFindAt(length, offset, find);
                const std::string name = "length " + std::to_string(length) + ", find at " + std::to_string(offset);
                ExpectSameWalks(name.c_str(), "short\n" + line + "\nhello\n" + line, task, {kGateWindowBytes},
                                streamed);
            }
        }
    }
}

TEST(LongLineWalk, EveryLineAndFindAgreesForSmallWindows)
{
    // Random files over a small alphabet, so finds are frequent, split across lines of
    // every length, with windows smaller and larger than the lines and the finds.
    std::mt19937 random(20270103);
    const char alphabet[] = {'a', 'b', 'c', '\n', '\r'};
    const std::u16string finds[] = {u"a", u"ab", u"abca", u"cc", u"bab"};
    for (int round = 0; round < 300; ++round) {
        std::string file(std::uniform_int_distribution<std::size_t>(0, 400)(random), 'a');
        for (char& byte : file)
            byte = alphabet[std::uniform_int_distribution<std::size_t>(0, std::size(alphabet) - 1)(random)];
        if (round % 3 == 0)  // few breaks: long lines
            for (char& byte : file)
                if ((byte == '\n' || byte == '\r') && random() % 8 != 0)
                    byte = 'c';
        const std::u16string& find = finds[random() % std::size(finds)];
        const std::string name = "round " + std::to_string(round);
        // Lines removed, at the top too, before lines passed over in bulk.
        for (const EditTask& task : {ReplaceWord(find, u"X"), ReplaceText(find, u"", true), ReplaceText(find, u"Y"),
                                     ReplaceLinesHolding(find), ReplaceLinesHolding(find, u""), InsertBehind(find)})
            ExpectSameWalks(name.c_str(), file, task, {1, 2, 3, 4, 7, 16, 64, kGateWindowBytes});
    }
}

TEST(LongLineWalk, ManyFindsInOneLongLineAreAllReplaced)
{
    // A find on every 100th byte of a line many windows long, and one crossing each edge.
    std::string line;
    while (line.size() < 3 * kGateWindowBytes)
        line += std::string(95, 'x') + "hello";
    const Walked walked = WalkBytes(line + "\n", ReplaceWord(u"hello", u"bye"), kGateWindowBytes);
    ASSERT_EQ(walked.lines.size(), 1u);
    EXPECT_TRUE(walked.changed);
    std::string expected;
    for (std::size_t at = 0; at < line.size(); at += 100)
        expected += std::string(95, 'x') + "bye";
    EXPECT_EQ(walked.saved, expected + "\n");
}

TEST(LongLineWalk, ASaveWrittenDuringTheWalkCrossesItsChunkAndDirectSizes)
{
    // Untouched stretches and edited lines just below, at and above the sizes where the
    // writer's buffer is handed on or a stretch goes to the sink as it lies.
    const std::size_t sizes[] = {kDirectWriteBytes - 1, kDirectWriteBytes,  kDirectWriteBytes + 1,
                                 kOutputChunkBytes - 1, kOutputChunkBytes, kOutputChunkBytes + 1};
    std::string file;
    for (std::size_t size : sizes) {
        file += std::string(size, 'x') + "\n";                         // untouched
        file += LineWithFindAt(size, size / 2, "hello") + "\r\n";       // edited
        for (int i = 0; i < 3; ++i)
            file += LineWithFindAt(size / 3, 0, "hello") + "\r";        // edited, after one another
    }
    std::string expected = file;
    for (std::size_t at = 0; (at = expected.find("hello", at)) != std::string::npos; at += 3)
        expected.replace(at, 5, "bye");

    const StreamedSave save = SaveWhileWalkingLikeARow(file, ReplaceWord(u"hello", u"bye"));
    EXPECT_TRUE(save.written == expected) << "the save written during the walk has the bytes of every line";
    EXPECT_GT(save.pieces, 2u);
}

TEST(LongLineWalk, LinesPassedBeforeTheFirstChangeAreLetGoAndWrittenAsTheFilesBytes)
{
    // Just below, at and above the batch the walk lets go at once, with a mark, every kind
    // of break, and a squeeze of empty lines, which looks back one line.
    const std::string breaks[] = {"\n", "\r\n", "\r"};
    for (std::size_t before : {4093u, 4094u, 4095u, 20000u}) {
        for (const char* mark : {"", "\xEF\xBB\xBF"}) {
            std::string file = mark;
            // No empty line behind a CR, which would make the two one CR LF.
            for (std::size_t i = 0; i < before; ++i)
                file += (i % 7 == 0 && i % 3 != 0 ? "" : "line " + std::to_string(i)) + breaks[i % 3];
            file += "\n\nhello there\r\nlast hello";
            LineSettings squeeze;
            squeeze.SqueezeEmptyLines = true;
            for (const EditTask& task : {ReplaceWord(u"hello", u"bye"), PageTask(squeeze)}) {
                const Walked expected = WalkBytes(file, task, kGateWindowBytes);
                const StreamedSave save = SaveWhileWalkingLikeARow(file, task);
                const std::size_t released = save.releasedBeforeChange;
                EXPECT_TRUE(save.written == expected.saved) << before << " lines before the change";
                // The change is on the line of the first hello; the lines before it hold no find text and
                // go at once, unsplit; the squeeze's go 4,096 at a time, behind the walk.
                const std::string ahead = file.substr(0, file.find("hello"));
                std::size_t linesAhead = 0;
                for (std::size_t at = 0; at < ahead.size(); ++at)
                    linesAhead += ahead[at] == '\n' || (ahead[at] == '\r' && ahead[at + 1] != '\n');
                if (task.ReplaceKind == ReplaceKind::Word)
                    EXPECT_EQ(released, linesAhead) << before << " lines before the change";
                else
                    EXPECT_LE(released, linesAhead);
            }
        }
    }
}

}  // namespace

namespace {

// The batches a walk to the end hands on: how many lines each held. The lines are stepped
// one by one: a plain word's stretches replaced in the file's bytes are left out.
std::vector<std::size_t> HandedOnBatches(const std::string& file, const EditTask& task)
{
    Document document = DecodeDocument(BytesOf(file));
    NeverStopHost host;
    DocumentWalk walk(document.buffer, task, host, nullptr, GateSettings{kGateWindowBytes, {}, {false}});
    std::vector<std::size_t> batches;
    std::size_t last = 0;
    walk.toEnd([&](std::size_t passed) {
        if (passed != kEveryLine)
            batches.push_back(passed - std::exchange(last, passed));
        document.buffer.releaseBefore(passed);
    });
    return batches;
}

TEST(LongLineWalk, LinesAStepLookedAtAreHandedOnInSmallBatches)
{
    // Short lines a step looks at, just below, at and above a batch's count of them.
    const std::size_t most = kHandOnSteppedLines;
    for (std::size_t lines : {most - 1, most, most + 1, std::size_t{300}}) {
        std::string file;
        for (std::size_t i = 0; i < lines; ++i)
            file += "hello " + std::to_string(i) + "\n";
        const std::vector<std::size_t> batches = HandedOnBatches(file, ReplaceWord(u"hello", u"bye"));
        std::size_t handedOn = 0;
        for (std::size_t batch : batches) {
            EXPECT_LE(batch, kHandOnSteppedLines) << lines << " lines";
            handedOn += batch;
        }
        EXPECT_EQ(handedOn, lines < kHandOnSteppedLines ? 0 : lines / kHandOnSteppedLines * kHandOnSteppedLines)
            << lines << " lines: every full batch is handed on before the end";
    }
    // Lines whose bytes, before and after their step, fill a batch's bytes alone, and lines
    // that fill it only together with the next.
    const std::size_t half = kHandOnSteppedBytes / 2;
    const struct {
        std::size_t length;
        std::size_t batch;
    } cases[] = {{half + 1, 1}, {half, 1}, {half - 1, 2}};
    for (const auto& c : cases) {
        // "hello" (5 bytes) becomes "hellx" (5): a line counts twice its length.
        std::string file;
        for (int i = 0; i < 6; ++i)
            file += LineWithFindAt(c.length, 0, "hello") + "\n";
        for (std::size_t batch : HandedOnBatches(file, ReplaceWord(u"hello", u"hellx")))
            EXPECT_EQ(batch, c.batch) << "lines of " << c.length;
    }
}

}  // namespace

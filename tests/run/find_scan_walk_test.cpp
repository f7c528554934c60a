// The walk of a file's bytes fed by a search of its find texts ahead on other threads
// (tiny chunks, some with less room than finds) against the walk of the same lines decoded,
// which has no gate, and the same bytes' walk without the search.

#include "core/line_gate.h"
#include "core/line_walk.h"
#include "document/document_io.h"
#include "tests/core/walk_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The walk of a file's bytes with a scan ahead must edit and save as the walk without one.
struct Walked {
    Lines lines;
    bool changed = false;
    std::string saved;
};

Walked WalkBytes(const std::string& file, const EditTask& task, const GateSettings& gate)
{
    auto copy = std::make_shared<std::string>(file);
    Document document = DecodeDocument(FileBytes{std::shared_ptr<const char[]>(copy, copy->data()), copy->size()});
    NeverStopHost host;
    const WalkOutcome outcome = WalkDocument(document.buffer, task, host, nullptr, gate);
    EXPECT_FALSE(outcome.failed()) << outcome.failure;
    return {document.buffer.lines(), outcome.changed, EncodeDocument(document, SaveForm::KeepFormat)};
}

Lines WalkLines(const std::string& file, const EditTask& task)
{
    auto copy = std::make_shared<std::string>(file);
    const Document read = DecodeDocument(FileBytes{std::shared_ptr<const char[]>(copy, copy->data()), copy->size()});
    LineBuffer buffer(read.buffer.lines(), read.buffer.EndsWithBreak());
    NeverStopHost host;
    LineWalk(buffer, task, host);
    return buffer.lines();
}

EditTask ReplaceWords(std::u16string first, std::u16string second)
{
    WordSettings word;
    word.OldWord1 = std::move(first);
    word.NewWord1 = u"<1>";
    word.OldWord2 = std::move(second);
    word.NewWord2 = u"<2>";
    return PageTask(word);
}

TEST(FindScanWalk, AWalkFedByTheScanEditsAsAWalkWithoutIt)
{
    // Finds in the first and the last line, on one line in three, two on one line, and
    // lines longer than a chunk.
    std::string file = "cat at the start\r\n";
    for (int i = 0; i < 60; ++i)
        file += i % 3 == 0 ? "a line with a dog and a cat\n" : i % 7 == 0 ? std::string(40, 'd') + "og\n" : "plain\n";
    file += "the end is a cat";
    const EditTask tasks[] = {ReplaceWords(u"cat", u"dog"), ReplaceWords(u"og", u""), ReplaceWords(u"absent", u"")};
    for (const EditTask& task : tasks) {
        const Walked expected = WalkBytes(file, task, {});
        EXPECT_EQ(expected.lines, WalkLines(file, task)) << "the gate of one thread against no gate";
        for (std::size_t chunk : {1, 2, 3, 5, 16, 29, 1000}) {
            for (std::size_t most : {std::size_t{1}, std::size_t{2}, kFindScanMostPerChunk}) {
                // The file's size just below, at and above where a scan starts to pay.
                for (std::size_t from : {file.size() - 1, file.size(), file.size() + 1}) {
                    const GateSettings gate{4, {3, from, chunk, most}};
                    const Walked got = WalkBytes(file, task, gate);
                    const std::string name = "chunk " + std::to_string(chunk) + ", room " + std::to_string(most) +
                                             ", from " + std::to_string(from);
                    EXPECT_EQ(got.lines, expected.lines) << name;
                    EXPECT_EQ(got.changed, expected.changed) << name;
                    EXPECT_EQ(got.saved, expected.saved) << name;
                }
            }
        }
    }
}

}  // namespace

// A save written while walking passes the lines that hold no find text as whole stretches
// of the file's bytes; what it writes is checked against perl on generated files of mixed
// breaks, CR-only lines and lines of megabytes, with the gate's window and the search
// ahead's chunks around their sizes.

#include "core/line_gate.h"
#include "tests/run/walk_save_oracle.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Lines of 0 to 300 bytes (one in 40 a line of up to 3 MiB), the find on one line in twenty,
// its first bytes on others.
std::string GeneratedFile(std::mt19937& random, std::size_t bytes, bool crOnly)
{
    static const FileShape shape{40, 3 << 20, 20, 20, {"Contos", "ontoso", "Cont", "x", "line of text ", "C"}};
    return GeneratedFile(random, bytes, crOnly, shape);
}

EditTask ReplaceWord()
{
    WordSettings word;
    word.OldWord1 = u"Contoso";
    word.NewWord1 = u"Fabrikam";
    return PageTask(word);
}

EditTask ReplaceText()
{
    TextSettings text;
    text.OldText = {u"Contoso"};
    text.NewText = {u"Fab"};
    EditTask task = PageTask(text);
    task.match.EveryOccurrence = true;
    return task;
}

EditTask ReplaceLinesHolding(std::u16string replacement)
{
    LineSettings line;
    line.LineTerm1 = u"Contoso";
    line.LineReplacement = std::move(replacement);
    return PageTask(line);
}

std::size_t LinesOf(const std::string& text)
{
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        lines += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    return lines + (!text.empty() && text.back() != '\n' && text.back() != '\r');
}

TEST(QuietLinesOracle, StretchesWithoutAFindAreWrittenAsPerlWritesTheFile)
{
    if (!HavePerl())
        GTEST_SKIP() << "no perl";
    const struct {
        EditTask task;
        const char* perl;
    } cases[] = {
        {ReplaceWord(), "s/Contoso/Fabrikam/g"},
        {ReplaceText(), "s/Contoso/Fab/g"},
        // A line is a run of bytes between breaks, CR, LF or CR LF.
        {ReplaceLinesHolding(u"replaced"), "s/(?<![^\\r\\n])[^\\r\\n]*Contoso[^\\r\\n]*/replaced/g"},
        // Removed with their breaks; a last line without one leaves the break before it.
        {ReplaceLinesHolding(u""), "s/(?<![^\\r\\n])[^\\r\\n]*Contoso[^\\r\\n]*(\\r\\n|\\r|\\n|$)//g"},
    };
    const std::size_t window = kGateWindowBytes;
    const GateSettings gates[] = {
        {window - 1, {}},
        {window, {}},
        {window + 1, {}},
        {4096, {}},
        // The search ahead, with chunks around the size of a long line's stretch.
        {window, {3, 0, (1 << 16) - 1, kFindScanMostPerChunk}},
        {window, {3, 0, 1 << 16, 2}},
        {window, {3, 0, (1 << 16) + 1, kFindScanMostPerChunk}},
    };
    std::mt19937 random(34);
    for (int round = 0; round < 4; ++round) {
        const bool crOnly = round == 1;
        const std::string file = GeneratedFile(random, 4 << 20, crOnly);
        for (const auto& c : cases) {
            const std::string expected = PerlOf(c.perl, file);
            ASSERT_FALSE(expected.empty());
            for (const GateSettings& gate : gates) {
                const std::string name = std::string(c.perl) + ", round " + std::to_string(round) + ", window " +
                                         std::to_string(gate.windowBytes) + ", chunk " +
                                         std::to_string(gate.scan.chunkBytes);
                const WalkSaved streamed = SaveWhileWalking(file, c.task, gate);
                EXPECT_TRUE(streamed.written == expected) << name;
                EXPECT_EQ(streamed.lines, LinesOf(expected)) << name;
            }
        }
    }
}

}  // namespace

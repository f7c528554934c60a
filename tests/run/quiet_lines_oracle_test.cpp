// A save written while walking passes the lines that hold no find text as whole stretches
// of the file's bytes; what it writes is checked against perl on generated files of mixed
// breaks, CR-only lines and lines of megabytes, with the gate's window and the search
// ahead's chunks around their sizes.

#include "core/line_gate.h"
#include "core/line_walk.h"
#include "document/document_io.h"
#include "tests/core/walk_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

bool HavePerl() { return std::system("perl -e 1 >/dev/null 2>&1") == 0; }

// What perl's one-liner writes for input, read whole (-0777) so that no break is its own.
std::string PerlOf(const std::string& expression, const std::string& input)
{
    // A name of this process's own: other builds' test runs may be running beside this one.
    const std::string inputPath = ::testing::TempDir() + "quiet_lines-" + std::to_string(getpid()) + ".in";
    std::ofstream(inputPath, std::ios::binary) << input;
    const std::string command = "perl -0777 -pe '" + expression + "' '" + inputPath + "'";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[1 << 16];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    std::remove(inputPath.c_str());
    return output;
}

struct Streamed {
    std::string written;
    std::size_t lines = 0;
};

// As a row saves a file: the walk lets lines go up to its first change, then writes the
// rest as it goes.
Streamed SaveWhileWalking(const std::string& file, const EditTask& task, const GateSettings& gate)
{
    auto copy = std::make_shared<std::string>(file);
    Document document = DecodeDocument(FileBytes{std::shared_ptr<const char[]>(copy, copy->data()), copy->size()});
    NeverStopHost host;
    DocumentWalk walk(document.buffer, task, host, nullptr, gate);
    walk.untilChanged(DocumentWalk::PassedLines::Released);
    Streamed streamed;
    KeepFormatWriter writer(document, [&](std::string_view piece) { streamed.written += piece; });
    walk.toEnd(
        [&](std::size_t passed) {
            writer.write(passed);
            document.buffer.releaseBefore(passed);
        },
        DocumentWalk::Stops::BetweenSteps);
    writer.finish();
    streamed.lines = document.buffer.released();
    return streamed;
}

// Lines of 0 to 300 bytes (one in 40 a line of up to 3 MiB) with every kind of break, the
// find on one line in twenty, its first bytes on others.
std::string GeneratedFile(std::mt19937& random, std::size_t bytes, bool crOnly)
{
    const char* const breaks[] = {"\n", "\r\n", "\r"};
    const char* const fillers[] = {"Contos", "ontoso", "Cont", "x", "line of text ", "C"};
    std::string file;
    while (file.size() < bytes) {
        const std::size_t length = random() % 40 == 0 ? random() % (3 << 20) : random() % 300;
        std::string line;
        while (line.size() < length) {
            if (random() % 20 == 0)
                line += "Contoso";
            line += fillers[random() % std::size(fillers)];
        }
        if (random() % 20 == 0)
            line.insert(random() % (line.size() + 1), "Contoso");
        file += line;
        file += crOnly ? "\r" : breaks[random() % std::size(breaks)];
    }
    if (random() % 2 == 0)
        file += "last Contoso";  // without a break
    return file;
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
                const Streamed streamed = SaveWhileWalking(file, c.task, gate);
                EXPECT_TRUE(streamed.written == expected) << name;
                EXPECT_EQ(streamed.lines, LinesOf(expected)) << name;
            }
        }
    }
}

}  // namespace

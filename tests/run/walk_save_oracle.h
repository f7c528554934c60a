#pragma once

// What the oracle tests of a save written while walking share: the save as a row makes it,
// files shaped like real ones, and perl's output for the same edit.

#include "core/line_walk.h"
#include "document/document_io.h"
#include "document/keep_format_writer.h"
#include "tests/core/walk_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

struct WalkSaved {
    std::string written;
    std::size_t lines = 0;
    std::size_t edits = 0;
    std::size_t replacements = 0;
    bool changed = false;
    std::vector<std::size_t> batches;  // the lines of each hand-on but the last
};

// As a row saves a file: the walk lets lines go up to its first change, then writes the
// rest as it goes.
inline WalkSaved SaveWhileWalking(const std::string& file, const EditTask& task, const GateSettings& gate)
{
    auto copy = std::make_shared<std::string>(file);
    Document document = DecodeDocument(FileBytes{std::shared_ptr<const char[]>(copy, copy->data()), copy->size()});
    NeverStopHost host;
    DocumentWalk walk(document.buffer, task, host, nullptr, gate);
    walk.untilChanged(DocumentWalk::PassedLines::Released);
    WalkSaved saved;
    KeepFormatWriter writer(document, [&](std::string_view piece) { saved.written += piece; });
    std::size_t last = document.buffer.released();
    walk.toEnd(
        [&](std::size_t passed) {
            if (passed != kEveryLine)
                saved.batches.push_back(passed - std::exchange(last, passed));
            writer.write(passed);
            document.buffer.releaseBefore(passed);
        },
        DocumentWalk::Stops::BetweenSteps);
    writer.finish();
    saved.lines = document.buffer.released();
    saved.edits = writer.edits();
    saved.replacements = walk.outcome().replacements;
    saved.changed = walk.outcome().changed;
    return saved;
}

// The shape of a generated file: how often a line is long and how long it may be, how often
// the find is added to a line and put somewhere inside it, and what lines are made of.
struct FileShape {
    unsigned longLineOneIn;
    std::size_t longestLine;
    unsigned findAddedOneIn;
    unsigned findInsertedOneIn;
    std::vector<const char*> fillers;
};

// Lines of 0 to 300 bytes (some long) with every kind of break, or CR only; the find
// "Contoso" on some lines and, in the fillers, its first bytes on others; some files end
// without a break.
inline std::string GeneratedFile(std::mt19937& random, std::size_t bytes, bool crOnly, const FileShape& shape)
{
    const char* const breaks[] = {"\n", "\r\n", "\r"};
    std::string file;
    while (file.size() < bytes) {
        const std::size_t length =
            random() % shape.longLineOneIn == 0 ? random() % shape.longestLine : random() % 300;
        std::string line;
        while (line.size() < length) {
            if (random() % shape.findAddedOneIn == 0)
                line += "Contoso";
            line += shape.fillers[random() % shape.fillers.size()];
        }
        if (random() % shape.findInsertedOneIn == 0)
            line.insert(random() % (line.size() + 1), "Contoso");
        file += line;
        file += crOnly ? "\r" : breaks[random() % std::size(breaks)];
    }
    if (random() % 2 == 0)
        file += "last Contoso";  // without a break
    return file;
}

inline bool HavePerl() { return std::system("perl -e 1 >/dev/null 2>&1") == 0; }

// What perl's one-liner writes for input, read whole (-0777) so that no break is its own.
inline std::string PerlOf(const std::string& expression, const std::string& input)
{
    // A name of this process's own: other builds' test runs may be running beside this one.
    const std::string inputPath = ::testing::TempDir() + "walk_save_oracle-" + std::to_string(getpid()) + ".in";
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

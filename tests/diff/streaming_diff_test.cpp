#include "diff/streaming_diff.h"
#include "diff/unified_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Streamed {
    std::string diff;
    std::size_t changes = 0;
    std::size_t mostHeld = 0;
};

// The new bytes go in pieces of the given size (0: whole).
Streamed StreamDiff(const std::string& path, const std::string& before, const std::string& after,
                    DiffWindow window = {}, std::size_t piece = 0)
{
    Spool out(64);  // small, so that the file side of the spool is crossed too
    StreamingUnifiedDiff diff(path, before, &out, window);
    Streamed result;
    const std::size_t step = piece == 0 ? std::max<std::size_t>(after.size(), 1) : piece;
    for (std::size_t at = 0; at < after.size(); at += step) {
        diff.add(std::string_view(after).substr(at, step));
        result.mostHeld = std::max(result.mostHeld, diff.newBytesHeld());
    }
    diff.finish();
    result.diff = out.text();
    result.changes = diff.changes();
    return result;
}

std::string RandomLines(std::mt19937& random, int count)
{
    const std::vector<std::string> lines = {"alpha", "beta", "", "gamma delta", "alpha", "x", "  indented"};
    const std::vector<std::string> breaks = {"\n", "\r\n", "\r\n", "\n", "\r"};
    std::string text;
    for (int i = 0; i < count; ++i)
        text += lines[random() % lines.size()] + breaks[random() % breaks.size()];
    if (random() % 3 == 0 && !text.empty())
        text.pop_back();
    return text;
}

// Line edits of every kind, some next to one another, some far apart.
std::string EditLines(std::mt19937& random, const std::string& before)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < before.size();) {
        const std::size_t lf = before.find('\n', at);
        const std::size_t end = lf == std::string::npos ? before.size() : lf + 1;
        lines.push_back(before.substr(at, end - at));
        at = end;
    }
    for (int edit = static_cast<int>(random() % 12); edit > 0; --edit) {
        const std::size_t at = lines.empty() ? 0 : random() % lines.size();
        switch (random() % 4) {
        case 0: lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), "new " + std::to_string(edit) + "\n"); break;
        case 1: if (!lines.empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at)); break;
        case 2: if (!lines.empty()) lines[at] = "changed\r\n"; break;
        default:
            for (std::size_t i = at; i < std::min(lines.size(), at + 20); ++i)
                lines[i] = "run " + std::to_string(i) + "\n";
        }
    }
    std::string after;
    for (const std::string& line : lines)
        after += line;
    return after;
}

TEST(StreamingDiffTest, AFileWithinOneWindowGetsTheWholeFileDiffExactly)
{
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    for (int round = 0; round < 300; ++round) {
        const std::string before = RandomLines(random, static_cast<int>(random() % 60));
        const std::string after = EditLines(random, before);
        const std::string expected = UnifiedDiff("dir/a file.txt", before, after);
        for (const std::size_t piece : {std::size_t(0), std::size_t(1), std::size_t(7)}) {
            const Streamed streamed = StreamDiff("dir/a file.txt", before, after, {}, piece);
            ASSERT_EQ(streamed.diff, expected) << "seed " << seed << " round " << round << " piece " << piece;
            ASSERT_EQ(streamed.changes, EditCount(before, after)) << "seed " << seed << " round " << round;
        }
    }
}

TEST(StreamingDiffTest, EqualSidesGiveNoDiff)
{
    for (const std::string& text : std::vector<std::string>{"", "a", "a\n", "a\r\nb", std::string(5000, '\n')}) {
        const Streamed streamed = StreamDiff("f", text, text, {2, 3}, 1);
        EXPECT_EQ(streamed.diff, "");
        EXPECT_EQ(streamed.changes, 0u);
    }
}

TEST(StreamingDiffTest, NewLinesHeldStayWithinTheWindow)
{
    std::string before, after;
    for (int i = 0; i < 3000; ++i) {
        before += "line " + std::to_string(i) + " old\n";
        after += "line " + std::to_string(i) + (i % 3 == 0 ? " old\n" : " new\n");
    }
    constexpr std::size_t kLines = 16, kPiece = 100;
    // A window of lines, then bytes the size of about two lines.
    for (const DiffWindow window : {DiffWindow{kLines, std::size_t(1) << 30}, DiffWindow{1 << 20, 40}}) {
        const Streamed streamed = StreamDiff("f", before, after, window, kPiece);
        const std::size_t longestLine = 20;
        EXPECT_LE(streamed.mostHeld, std::min(window.lines, window.bytes) * longestLine + kPiece + longestLine);
        EXPECT_EQ(streamed.changes, 1000u);
    }
}

TEST(StreamingDiffTest, OldBytesAreLetGoInOrderBehindTheDiff)
{
    std::string before;
    while (before.size() < (std::size_t(20) << 20))
        before += "a line of some length to fill a big file quickly\n";
    std::string after = before;
    after.replace(before.size() / 2, 4, "A LI");
    Spool out;
    std::size_t passedTo = 0;
    StreamingUnifiedDiff diff("f", before, &out, {}, [&](std::string_view stretch) {
        EXPECT_EQ(stretch.data(), before.data() + passedTo);
        passedTo += stretch.size();
    });
    for (std::size_t at = 0; at < after.size(); at += 1 << 16)
        diff.add(std::string_view(after).substr(at, 1 << 16));
    diff.finish();
    EXPECT_GT(passedTo, std::size_t(8) << 20);
    EXPECT_LE(passedTo, before.size());
    EXPECT_EQ(diff.changes(), 1u);
    EXPECT_EQ(out.text(), UnifiedDiff("f", before, after));
}

TEST(SpoolTest, TextCrossingTheMemoryLimitComesBackWhole)
{
    for (const std::size_t limit : {std::size_t(0), std::size_t(3), std::size_t(4), std::size_t(5)}) {
        Spool spool(limit);
        for (const std::string_view piece : {"abc", "d", "e", "", "fghij"})
            ASSERT_TRUE(spool.append(piece));
        EXPECT_EQ(spool.text(), "abcdefghij") << limit;
        // Read back twice, and written on after a read.
        EXPECT_EQ(spool.text(), "abcdefghij") << limit;
        spool.append("k");
        EXPECT_EQ(spool.text(), "abcdefghijk") << limit;
        EXPECT_EQ(spool.size(), 11u);
    }
}

// GNU patch, when the machine has it, applies each diff and must give the after bytes exactly.
class StreamingPatchRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("patch --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no patch program";
        root = fs::temp_directory_path() / ("quenbrook-sdiff-" + std::to_string(std::random_device{}()));
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string patched(const std::string& before, const std::string& diff)
    {
        const fs::path file = root / "file.txt";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
        std::ofstream(root / "change.diff", std::ios::binary | std::ios::trunc) << diff;
        const std::string command = "patch -s -p0 -d '" + root.string() + "' < '" + (root / "change.diff").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path root;
};

TEST_F(StreamingPatchRoundTrip, WindowsFarSmallerThanTheChangesStillRebuildTheNewBytes)
{
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    const std::vector<DiffWindow> windows = {{1, 1}, {2, 1 << 20}, {3, 1 << 20}, {5, 11}, {8, 1 << 20}, {64, 30}};
    for (int round = 0; round < 40; ++round) {
        const std::string before = RandomLines(random, 50 + static_cast<int>(random() % 150));
        const std::string after = EditLines(random, before);
        const DiffWindow window = windows[round % windows.size()];
        const Streamed streamed = StreamDiff("file.txt", before, after, window, 1 + random() % 40);
        if (before == after) {
            EXPECT_EQ(streamed.diff, "");
            continue;
        }
        ASSERT_EQ(patched(before, streamed.diff), after)
            << "seed " << seed << " round " << round << " window " << window.lines << "/" << window.bytes;
    }
}

}  // namespace

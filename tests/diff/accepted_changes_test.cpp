#include "diff/accepted_changes.h"
#include "diff/unified_diff.h"
#include "tests/fakes/scratch_folder.h"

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

std::string U16(std::u16string_view text, bool bigEndian = false)
{
    std::string bytes;
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(BrokenLinesTest, EachBreakEndsALineInItsUnits)
{
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(BrokenLines("a\r\nb\nc\rd", LineUnits::Bytes), (Lines{"a\r\n", "b\n", "c\r", "d"}));
    EXPECT_EQ(BrokenLines("\r\r\n\n\r", LineUnits::Bytes), (Lines{"\r", "\r\n", "\n", "\r"}));
    EXPECT_EQ(BrokenLines("", LineUnits::Bytes), Lines{});
    // A 0x0A byte inside a code unit (U+010A, U+0A0D) breaks no line; a lone last byte stays on the last.
    const std::string wide = U16(u"\u010A\r\n\u0A0Dx\ry") + "z";
    const std::vector<std::string_view> lines = BrokenLines(wide, LineUnits::Utf16LittleEndian);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], U16(u"\u010A\r\n"));
    EXPECT_EQ(lines[1], U16(u"\u0A0Dx\r"));
    EXPECT_EQ(lines[2], U16(u"y") + "z");
    const std::string big = U16(u"a\nb\r\nc", true);
    EXPECT_EQ(BrokenLines(big, LineUnits::Utf16BigEndian),
              (Lines{std::string_view(big).substr(0, 4), std::string_view(big).substr(4, 6),
                     std::string_view(big).substr(10)}));
}

// Each line's break as a visible token before an LF, so that patch, which cuts at LF only,
// sees the same lines as BrokenLines; equal lines stay equal and unequal ones unequal.
std::string LfLines(std::string_view bytes)
{
    std::string out;
    for (std::string_view line : BrokenLines(bytes, LineUnits::Bytes)) {
        if (line.ends_with("\r\n"))
            out.append(line.substr(0, line.size() - 2)).append("<CRLF>\n");
        else if (line.ends_with('\n'))
            out.append(line.substr(0, line.size() - 1)).append("<LF>\n");
        else if (line.ends_with('\r'))
            out.append(line.substr(0, line.size() - 1)).append("<CR>\n");
        else
            out.append(line);
    }
    return out;
}

bool HasLoneCr(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size(); ++at)
        if (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n'))
            return true;
    return false;
}

// GNU patch applies a diff of the accepted stretches only; its result is the oracle.
class AcceptedBytesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("patch --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no patch program";
    }

    // The unified diff of only the accepted blocks, numbered for the file they make.
    static std::string DiffOfAccepted(const std::string& path, std::string_view before, std::string_view after,
                                      const std::vector<bool>& accepted, std::size_t context)
    {
        const std::vector<std::string_view> a = PatchLines(before), b = PatchLines(after);
        const std::vector<ChangeBlock> blocks = DiffLines(a, b);
        std::vector<ChangeBlock> chosen;
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (accepted[i])
                chosen.push_back(blocks[i]);
        std::string diff = "--- " + DiffHeaderPath(path) + "\n+++ " + DiffHeaderPath(path) + "\n";
        long shift = 0;  // lines the accepted hunks before this one added
        for (const DiffHunk& hunk : MakeHunks(a, b, chosen, context)) {
            long added = 0;
            for (const HunkLine& line : hunk.lines)
                added += line.kind == '+' ? 1 : line.kind == '-' ? -1 : 0;
            diff += HunkHeader(hunk.beforeStart, hunk.beforeCount,
                               static_cast<std::size_t>(static_cast<long>(hunk.beforeStart) + shift), hunk.afterCount);
            for (const HunkLine& line : hunk.lines) {
                diff += line.kind;
                diff += line.text;
                if (line.text.empty() || line.text.back() != '\n')
                    diff += kNoNewlineMarker;
            }
            shift += added;
        }
        return diff;
    }

    std::string patched(const std::string& before, const std::string& after, const std::vector<bool>& accepted,
                        std::size_t context)
    {
        const fs::path file = root / "a file.txt";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
        if (std::find(accepted.begin(), accepted.end(), true) != accepted.end()) {
            std::ofstream(root / "change.diff", std::ios::binary | std::ios::trunc)
                << DiffOfAccepted(file.string(), before, after, accepted, context);
            const std::string command = "patch -s -p0 -d / < '" + (root / "change.diff").string() + "'";
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // AcceptedBytes against patch: on the bytes themselves when patch cuts their lines as
    // BrokenLines does, and on LfLines of them always.
    void expectAsPatch(const std::string& before, const std::string& after, const std::vector<bool>& accepted,
                       std::size_t context, const std::string& label)
    {
        const ChangeStretches stretches = StretchesOf(before, after, LineUnits::Bytes, LineUnits::Bytes);
        ASSERT_EQ(stretches.blocks.size(), accepted.size()) << label;
        const std::string made = AcceptedBytes(stretches, accepted);
        if (!HasLoneCr(before) && !HasLoneCr(after)) {
            EXPECT_EQ(made, patched(before, after, accepted, context)) << label;
        }
        EXPECT_EQ(LfLines(made), patched(LfLines(before), LfLines(after), accepted, context)) << label;
    }

    scratch::ScratchFolder scratch_;
    const fs::path& root = scratch_.root();
};

TEST_F(AcceptedBytesTest, OnlyTheAcceptedStretchesAreReplaced)
{
    struct Case {
        const char* name;
        std::string before, after;
        std::vector<bool> accepted;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"second of two taken", "old 1\nsame\nold 2\n", "new 1\nsame\nnew 2\n", {false, true}, "old 1\nsame\nnew 2\n"},
        {"first of two taken", "old 1\nsame\nold 2\n", "new 1\nsame\nnew 2\n", {true, false}, "new 1\nsame\nold 2\n"},
        {"none taken", "old\nx\nold", "new\nx\nnew", {false, false}, "old\nx\nold"},
        {"all taken", "old\nx\nold", "new\nx\nnew", {true, true}, "new\nx\nnew"},
        {"an insertion and a deletion", "a\nb\nc\nd\n", "a\nadded\nb\nd\n", {false, true}, "a\nb\nd\n"},
        {"the last line without its break", "a\nold\nz\nold", "a\nnew\nz\nnew", {false, true}, "a\nold\nz\nnew"},
        {"the final break added", "x\nold\nz\nend", "x\nnew\nz\nend\n", {false, true}, "x\nold\nz\nend\n"},
        {"CR breaks each end a line", "old\rx\rold\r", "new\rx\rnew\r", {true, false}, "new\rx\rold\r"},
        {"mixed breaks",
         "old\r\nx\nold\ry\r\nold",
         "new\r\nx\nnew\ry\r\nnew",
         {true, false, true},
         "new\r\nx\nold\ry\r\nnew"},
        {"a break changed alone", "a\r\nb\nc\r\n", "a\nb\nc\n", {false, true}, "a\r\nb\nc\n"},
        {"from nothing", "", "made\n", {false}, ""},
        {"to nothing", "gone\n", "", {true}, ""},
        {"changes three lines apart share a hunk, not a stretch",
         "o\n1\n2\n3\no\n",
         "n\n1\n2\n3\nn\n",
         {false, true},
         "o\n1\n2\n3\nn\n"},
    };
    for (const Case& c : cases) {
        const ChangeStretches stretches = StretchesOf(c.before, c.after, LineUnits::Bytes, LineUnits::Bytes);
        EXPECT_EQ(AcceptedBytes(stretches, c.accepted), c.expected) << c.name;
        for (const std::size_t context : {0u, 3u})
            expectAsPatch(c.before, c.after, c.accepted, context, c.name);
    }
}

TEST_F(AcceptedBytesTest, Utf16StretchesAreWholeCodeUnits)
{
    for (const bool bigEndian : {false, true}) {
        const LineUnits units = bigEndian ? LineUnits::Utf16BigEndian : LineUnits::Utf16LittleEndian;
        const std::string before = U16(u"\uFEFFold \u010A\r\nx\r\nold\r\n", bigEndian) + "!";
        const std::string after = U16(u"\uFEFFnew \u010A\r\nx\r\nnew\r\n", bigEndian) + "!";
        const ChangeStretches stretches = StretchesOf(before, after, units, units);
        ASSERT_EQ(stretches.blocks.size(), 2u);
        EXPECT_EQ(AcceptedBytes(stretches, {false, true}), U16(u"\uFEFFold \u010A\r\nx\r\nnew\r\n", bigEndian) + "!");
        EXPECT_EQ(AcceptedBytes(stretches, {true, false}), U16(u"\uFEFFnew \u010A\r\nx\r\nold\r\n", bigEndian) + "!");
    }
}

TEST_F(AcceptedBytesTest, RandomEditsAndChoicesOfMixedBreaks)
{
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    const std::vector<std::string> pieces = {"a", "b", "\r\n", "\n", "\r", "x y", "\n\n", "old"};
    for (int round = 0; round < 60; ++round) {
        std::string before, after;
        for (int i = random() % 60; i > 0; --i)
            before += pieces[random() % pieces.size()];
        after = before;
        for (int edit = 1 + random() % 6; edit > 0; --edit) {
            const std::size_t at = random() % (after.size() + 1);
            if (random() % 2)
                after.insert(at, pieces[random() % pieces.size()]);
            else if (at < after.size())
                after.erase(at, 1 + random() % 3);
        }
        const std::size_t blocks = StretchesOf(before, after, LineUnits::Bytes, LineUnits::Bytes).blocks.size();
        std::vector<bool> accepted(blocks);
        for (std::size_t i = 0; i < blocks; ++i)
            accepted[i] = random() % 2 == 0;
        const std::size_t context = random() % 4;
        expectAsPatch(before, after, accepted, context,
                      "seed " + std::to_string(seed) + " round " + std::to_string(round));
        if (HasFailure())
            return;
    }
}

}  // namespace

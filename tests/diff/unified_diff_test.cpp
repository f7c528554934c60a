#include "diff/line_diff.h"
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

struct DiffCase {
    const char* name;
    std::string before;
    std::string after;
    std::string hunks;  // the diff after its two header lines
};

std::string U16(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

const std::string kNoEnd = "\\ No newline at end of file\n";

TEST(UnifiedDiffTest, HunksOfEachKindOfChange)
{
    const std::vector<DiffCase> cases = {
        {"one line replaced", "a\nb\nc\n", "a\nB\nc\n", "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"},
        {"insertion at the top", "a\nb\n", "new\na\nb\n", "@@ -1,2 +1,3 @@\n+new\n a\n b\n"},
        {"insertion at the end", "a\nb\n", "a\nb\nnew\n", "@@ -1,2 +1,3 @@\n a\n b\n+new\n"},
        {"deletion of every line", "a\nb\n", "", "@@ -1,2 +0,0 @@\n-a\n-b\n"},
        {"insertion far from the ends", "1\n2\n3\n4\n5\n6\n7\n8\n", "1\n2\n3\n4\nnew\n5\n6\n7\n8\n",
         "@@ -2,6 +2,7 @@\n 2\n 3\n 4\n+new\n 5\n 6\n 7\n"},
        {"deletion far from the ends", "1\n2\n3\n4\n5\n6\n7\n8\n9\n", "1\n2\n3\n4\n6\n7\n8\n9\n",
         "@@ -2,7 +2,6 @@\n 2\n 3\n 4\n-5\n 6\n 7\n 8\n"},
        {"a file made from nothing", "", "x\n", "@@ -0,0 +1 @@\n+x\n"},
        {"CR LF breaks stay in the lines", "a\r\nb\r\n", "a\r\nc\r\n", "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+c\r\n"},
        // patch cuts lines at LF only: a file of CR breaks is one line to it.
        {"CR breaks make one long line", "a\rb\rc\r", "a\rB\rc\r", "@@ -1 +1 @@\n-a\rb\rc\r\n" + kNoEnd + "+a\rB\rc\r\n" + kNoEnd},
        {"mixed breaks", "a\r\nb\nc\rd\n", "a\r\nb\nC\rd\n", "@@ -1,3 +1,3 @@\n a\r\n b\n-c\rd\n+C\rd\n"},
        {"final break removed", "a\nb\n", "a\nb", "@@ -1,2 +1,2 @@\n a\n-b\n+b\n" + kNoEnd},
        {"final break added", "a\nb", "a\nb\n", "@@ -1,2 +1,2 @@\n a\n-b\n" + kNoEnd + "+b\n"},
        {"last line changed without a final break", "a\nb", "a\nc", "@@ -1,2 +1,2 @@\n a\n-b\n" + kNoEnd + "+c\n" + kNoEnd},
        {"unchanged last line without a break is context", "a\nb", "A\nb",
         "@@ -1,2 +1,2 @@\n-a\n+A\n b\n" + kNoEnd},
        {"changes six equal lines apart share a hunk", "1\n2\n3\n4\n5\n6\n7\n8\n", "x\n2\n3\n4\n5\n6\n7\ny\n",
         "@@ -1,8 +1,8 @@\n-1\n+x\n 2\n 3\n 4\n 5\n 6\n 7\n-8\n+y\n"},
        {"changes seven equal lines apart get two hunks", "1\n2\n3\n4\n5\n6\n7\n8\n9\n",
         "x\n2\n3\n4\n5\n6\n7\n8\ny\n", "@@ -1,4 +1,4 @@\n-1\n+x\n 2\n 3\n 4\n@@ -6,4 +6,4 @@\n 6\n 7\n 8\n-9\n+y\n"},
        {"UTF-16 is cut at its 0x0A bytes", U16(u"\uFEFFab\r\ncd\r\n"), U16(u"\uFEFFab\r\nxd\r\n"),
         "@@ -1,3 +1,3 @@\n " + U16(u"\uFEFFab\r").append(1, '\n') + "-" + std::string(1, '\0') +
             U16(u"cd\r").append(1, '\n') + "+" + std::string(1, '\0') + U16(u"xd\r").append(1, '\n') + " " +
             std::string(1, '\0') + "\n" + kNoEnd},
    };
    for (const DiffCase& c : cases) {
        const std::string diff = UnifiedDiff("/f", c.before, c.after);
        EXPECT_EQ(diff, "--- /f\n+++ /f\n" + c.hunks) << c.name;
    }
    EXPECT_EQ(UnifiedDiff("/f", "same\n", "same\n"), "");
}

TEST(UnifiedDiffTest, HeaderPathsThatWouldBreakTheHeaderAreQuoted)
{
    EXPECT_EQ(DiffHeaderPath("/a/c.txt"), "/a/c.txt");
    EXPECT_EQ(DiffHeaderPath("/a b/c.txt"), "\"/a b/c.txt\"");
    EXPECT_EQ(DiffHeaderPath("/caf\xc3\xa9"), "/caf\xc3\xa9");
    EXPECT_EQ(DiffHeaderPath("/a\tb"), "\"/a\\tb\"");
    EXPECT_EQ(DiffHeaderPath("/a\nb\"c\\d\x01"), "\"/a\\nb\\\"c\\\\d\\001\"");
}

TEST(UnifiedDiffTest, EditCountIsTheNumberOfChangedStretches)
{
    EXPECT_EQ(EditCount("a\nb\nc\n", "a\nb\nc\n"), 0u);
    EXPECT_EQ(EditCount("a\nb\nc\n", "A\nb\nC\n"), 2u);
    EXPECT_EQ(EditCount("a\nb\nc\n", "A\nB\nC\n"), 1u);
    EXPECT_EQ(EditCount("a\nb\n", "a\nb"), 1u);
}

// The longest common subsequence by the textbook table, to check that the diff is minimal.
std::size_t LcsLength(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b)
{
    std::vector<std::vector<std::size_t>> table(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            table[i][j] = a[i] == b[j] ? table[i + 1][j + 1] + 1 : std::max(table[i + 1][j], table[i][j + 1]);
    return table[0][0];
}

TEST(LineDiffTest, RandomEditsGiveMinimalBlocksThatRebuildTheAfterLines)
{
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    const std::vector<std::string> alphabet = {"a", "b", "c", "", "d d", "e"};
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> before(random() % 30), after;
        for (std::string& line : before)
            line = alphabet[random() % alphabet.size()];
        after = before;
        for (int edit = random() % 6; edit > 0; --edit) {
            const std::size_t at = after.empty() ? 0 : random() % (after.size() + 1);
            switch (random() % 3) {
            case 0: after.insert(after.begin() + at, alphabet[random() % alphabet.size()]); break;
            case 1: if (at < after.size()) after.erase(after.begin() + at); break;
            default: if (at < after.size()) after[at] = alphabet[random() % alphabet.size()];
            }
        }
        const std::vector<std::string_view> a(before.begin(), before.end()), b(after.begin(), after.end());
        const std::vector<ChangeBlock> blocks = DiffLines(a, b);
        // Rebuild after from before and the blocks; count the lines they change.
        std::vector<std::string_view> rebuilt;
        std::size_t i = 0, changed = 0;
        for (const ChangeBlock& block : blocks) {
            ASSERT_LE(i, block.beforeStart) << "seed " << seed;
            for (; i < block.beforeStart; ++i)
                rebuilt.push_back(a[i]);
            rebuilt.insert(rebuilt.end(), b.begin() + block.afterStart, b.begin() + block.afterEnd);
            changed += block.beforeEnd - block.beforeStart + block.afterEnd - block.afterStart;
            i = block.beforeEnd;
        }
        rebuilt.insert(rebuilt.end(), a.begin() + i, a.end());
        ASSERT_EQ(rebuilt, b) << "seed " << seed << " round " << round;
        ASSERT_EQ(changed, a.size() + b.size() - 2 * LcsLength(a, b)) << "seed " << seed << " round " << round;
    }
}

// The blocks rebuild after from before, in order; false with the reason otherwise.
::testing::AssertionResult BlocksRebuild(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b,
                                         const std::vector<ChangeBlock>& blocks)
{
    std::vector<std::string_view> rebuilt;
    std::size_t i = 0;
    for (const ChangeBlock& block : blocks) {
        if (block.beforeStart < i || block.beforeEnd < block.beforeStart || block.beforeEnd > a.size() ||
            block.afterEnd < block.afterStart || block.afterEnd > b.size())
            return ::testing::AssertionFailure() << "a block out of order or range at line " << i;
        rebuilt.insert(rebuilt.end(), a.begin() + i, a.begin() + block.beforeStart);
        rebuilt.insert(rebuilt.end(), b.begin() + block.afterStart, b.begin() + block.afterEnd);
        i = block.beforeEnd;
    }
    rebuilt.insert(rebuilt.end(), a.begin() + i, a.end());
    if (rebuilt != b)
        return ::testing::AssertionFailure() << "the blocks rebuild other lines";
    return ::testing::AssertionSuccess();
}

std::vector<std::string_view> CutAtLf(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t lf = bytes.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

TEST(LineDiffTest, LongSearchesThatTheDiffLibraryRestartsStillRebuildTheAfterLines)
{
    // Empty lines removed from a file of short lines that end in LF or CR, cut at LF as a
    // diff cuts them: the search path outgrows the library's limit, and it restarts from
    // a partial path. Both the longer and the shorter side come first.
    for (unsigned seed : {1u, 2u}) {
        std::mt19937 random(seed);
        std::string before, after;
        for (int line = 0; line < 200000; ++line)
            before += std::string(random() % 2 == 0 ? "" : "x") + (random() % 2 == 0 ? '\n' : '\r');
        // The lines that are not empty, each with its break: CR LF, LF or CR.
        for (std::size_t at = 0; at < before.size();) {
            const std::size_t end = before.find_first_of("\r\n", at);
            const std::size_t next = end + (before.compare(end, 2, "\r\n") == 0 ? 2 : 1);
            if (end > at)
                after += before.substr(at, next - at);
            at = next;
        }
        const std::vector<std::string_view> a = CutAtLf(before), b = CutAtLf(after);
        EXPECT_TRUE(BlocksRebuild(a, b, DiffLines(a, b))) << "seed " << seed << ", the longer side first";
        EXPECT_TRUE(BlocksRebuild(b, a, DiffLines(b, a))) << "seed " << seed << ", the shorter side first";
    }
}

TEST(LineDiffTest, CompletelyDifferentBigFilesAreOneBlock)
{
    std::vector<std::string> before, after;
    for (int i = 0; i < 50000; ++i) {
        before.push_back("old " + std::to_string(i));
        after.push_back("new " + std::to_string(i));
    }
    const std::vector<std::string_view> a(before.begin(), before.end()), b(after.begin(), after.end());
    EXPECT_EQ(DiffLines(a, b), (std::vector<ChangeBlock>{{0, 50000, 0, 50000}}));
}

// GNU patch, when the machine has it, applies each diff and must give the after bytes exactly.
class PatchRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("patch --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no patch program";
    }

    std::string patched(const std::string& before, const std::string& after)
    {
        const fs::path file = root / "a file.txt";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
        std::ofstream(root / "change.diff", std::ios::binary | std::ios::trunc)
            << UnifiedDiff(file.string(), before, after);
        const std::string command = "patch -s -p0 -d / < '" + (root / "change.diff").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    scratch::ScratchFolder scratch_;
    const fs::path& root = scratch_.root();
};

TEST_F(PatchRoundTrip, EveryBreakKindEncodingAndFinalBreak)
{
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"a\r\nb\r\nc", "a\r\nB\r\nc\r\n"},
        {"a\rb\rc\r", "a\rb\rC"},
        {"x\ny\rz\r\n", "x\nnew\ny\rz\r\n"},
        {U16(u"\uFEFFone\r\ntwo\r\n\u010Athree"), U16(u"\uFEFFone\r\nTWO\r\n\u010Athree\r\n")},
        {"\xEF\xBB\xBF" "caf\xC3\xA9\n\xFF\xFE invalid\n", "\xEF\xBB\xBF" "CAF\xC3\x89\n\xFF\xFE invalid\n"},
        {"", "only\n"},
        {"gone\n", ""},
    };
    for (const auto& [before, after] : pairs)
        EXPECT_EQ(patched(before, after), after);
}

TEST_F(PatchRoundTrip, RandomEditsOfMixedBreaks)
{
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    const std::vector<std::string> pieces = {"a", "b", "\r\n", "\n", "\r", "x y", "\n\n"};
    for (int round = 0; round < 20; ++round) {
        std::string before, after;
        for (int i = random() % 40; i > 0; --i)
            before += pieces[random() % pieces.size()];
        after = before;
        for (int edit = 1 + random() % 4; edit > 0; --edit) {
            const std::size_t at = random() % (after.size() + 1);
            if (random() % 2)
                after.insert(at, pieces[random() % pieces.size()]);
            else if (at < after.size())
                after.erase(at, 1 + random() % 3);
        }
        ASSERT_EQ(patched(before, after), after) << "seed " << seed << " round " << round;
    }
}

}  // namespace

// The search of a big file's find texts ahead of its walk, on other threads: its answers
// against std::string_view::find, over chunks just below, at and above the file and the
// find texts, finds on chunk edges and at the file's first and last bytes, and chunks
// holding more finds than they keep.

#include "core/find_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Asks the scan about every offset in turn, as a walk does, and checks each answer
// against the oracle; answers how many were not known.
std::size_t ExpectAnswersAgree(const std::string& bytes, const std::vector<std::string>& needles,
                               const FindScanSettings& settings, const std::string& name, bool backwards = false)
{
    FindScan scan(bytes, needles, settings);
    std::size_t unknown = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t from = backwards ? bytes.size() - 1 - i : i;
        for (std::size_t n = 0; n < needles.size(); ++n) {
            const FindScan::Answer answer = scan.next(n, from);
            const std::size_t first = std::string_view(bytes).find(needles[n], from);
            const std::string where = name + ", needle " + needles[n] + ", from " + std::to_string(from);
            if (!answer.known) {
                ++unknown;
                continue;
            }
            if (answer.found) {
                EXPECT_EQ(answer.at, first) << where;
            } else {
                EXPECT_GT(answer.to, from) << where;
                EXPECT_TRUE(first == std::string::npos || first >= answer.to) << where << ", first at " << first;
            }
        }
    }
    return unknown;
}

FindScanSettings Chunks(std::size_t bytes, std::size_t mostPlaces = kFindScanMostPerChunk, std::size_t threads = 3)
{
    return {threads, 0, bytes, mostPlaces};
}

TEST(FindScan, AnswersAsFindDoesOverChunksOfEverySizeAroundTheFileAndTheNeedle)
{
    // "abc" at the first byte, across the edges of chunks of 2, 3, 4 and 8 bytes, twice
    // overlapping itself in "aabcabc", and ending at the last byte.
    const std::string file = "abcxxabcaabcabcyyyyyyabxabc";
    const std::vector<std::string> needles{"abc", "c", "yyy", "zz"};
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}, std::size_t{8},
                              file.size() - 1, file.size(), file.size() + 1, std::size_t{1} << 20}) {
        for (std::size_t threads : {2, 3, 9}) {
            const std::string name = "chunk " + std::to_string(chunk) + ", threads " + std::to_string(threads);
            EXPECT_EQ(ExpectAnswersAgree(file, needles, Chunks(chunk, kFindScanMostPerChunk, threads), name), 0u)
                << name << ": with room for every place, every answer is known";
        }
    }
    // Back through one chunk, as a walk does where a line is looked at again.
    EXPECT_EQ(ExpectAnswersAgree(file, needles, Chunks(file.size()), "backwards", true), 0u);
}

TEST(FindScan, PlacesPastAChunksRoomAreLeftToTheWalk)
{
    // Every byte starts a find: a chunk of 8 keeps at most its room, and answers past it are not known.
    const std::string file(40, 'a');
    for (std::size_t most : {1, 2, 7, 8, 9}) {
        const std::string name = "room " + std::to_string(most);
        const std::size_t unknown = ExpectAnswersAgree(file, {"a", "aa"}, Chunks(8, most), name);
        EXPECT_EQ(unknown > 0, most < 8) << "room " << most;
    }
    FindScan scan(file, {"a"}, Chunks(8, 2));
    EXPECT_TRUE(scan.next(0, 1).known);
    const FindScan::Answer third = scan.next(0, 2);
    EXPECT_TRUE(!third.known && third.crowded) << "the third place of a chunk with room for two";
    EXPECT_TRUE(scan.next(0, 8).known) << "the next chunk has room of its own";
}

TEST(FindScan, AChunkLetGoIsNotKnownAgainAndAnEndedWalkEndsTheScan)
{
    const std::string file = std::string(100, 'x') + "needle" + std::string(100, 'x');
    FindScan scan(file, {"needle"}, Chunks(10));
    const FindScan::Answer before = scan.next(0, 95);
    EXPECT_TRUE(before.known && !before.found && before.to == 100u);
    EXPECT_EQ(scan.next(0, 100).at, 100u);
    const FindScan::Answer later = scan.next(0, 150);
    EXPECT_TRUE(later.known && !later.found);
    EXPECT_TRUE(scan.next(0, 140).known) << "the chunk before the last one asked about is kept";
    const FindScan::Answer back = scan.next(0, 95);
    EXPECT_TRUE(!back.known && !back.crowded) << "chunks further back are let go, and were not crowded";
    // A walk that stops early drops a scan with most of its chunks still to search.
    const std::string big(100000, 'x');
    for (int i = 0; i < 20; ++i)
        FindScan dropped(big, {"y"}, Chunks(1));
}

TEST(FindScan, PaysFromItsSizeOnAndWithAThreadToSpare)
{
    const FindScanSettings settings{4, 1000, 100, 10};
    EXPECT_FALSE(FindScanPays(999, settings));
    EXPECT_TRUE(FindScanPays(1000, settings));
    EXPECT_TRUE(FindScanPays(1001, settings));
    EXPECT_FALSE(FindScanPays(1001, FindScanSettings{1, 1000, 100, 10})) << "one thread: the walk's own";
    EXPECT_FALSE(FindScanPays(0, FindScanSettings{4, 0, 100, 10}));
}

}  // namespace

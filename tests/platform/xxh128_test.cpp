#include "platform/xxh128.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::string Pattern(std::size_t length)
{
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) % 256);
    return bytes;
}

// Digests from xxhsum -H2 (xxHash's own tool), at the lengths where XXH3 changes its way
// of hashing (4, 9, 17, 129, 241 bytes) and its stripes and blocks (64, 1024), so that the
// header-only build on Windows is held to the same digests as the library.
const std::vector<std::pair<std::size_t, const char*>> kPatternDigests = {
    {1, "22bbb76b211a39ba13e608bc156defed"},    {3, "ce31763cbf8245a5a9088dda485b481c"},
    {4, "47197970590746b1788a609154b0fe20"},    {8, "e3bc8a5f461715553cd024e3d63a1588"},
    {9, "c72c88247a9a56d7eafab1c7f123109f"},    {16, "ce0b9647ab24f88460d75c5e47d40a24"},
    {17, "bfd327edcc2fbd12eeed7654312a26d7"},   {128, "1b1962a096bac78bc580008b6c92ac53"},
    {129, "293e4968c4619023bd91ce7ace4d385b"},  {240, "ad46c1021b076bc704e0b5f034bee80b"},
    {241, "ac6c3492c3d6b45d8beadd3a8874fe17"},  {1024, "18bc0eaca9a336369b81661c641c72b1"},
    {1025, "bf447251cfa98d7c806c2072ed713576"}, {100000, "d9e155dd16e141d00c056f6fcc340974"},
};

TEST(Xxh128Test, KnownDigestsWhole)
{
    EXPECT_EQ(Xxh128Hex(""), "99aa06d3014798d86001c324468d497f");
    EXPECT_EQ(Xxh128Hex("abc"), "06b05ab6733a618578af5f94892f3950");
    EXPECT_EQ(Xxh128Hex(std::string(1000000, 'a')), "a545df8e384a9579b1fd6fae5285c4eb");
    EXPECT_EQ(Xxh128Hex(std::string("\0\xFF", 2)), "84750893e8184aa2a99b043a346c8bf3");
    for (const auto& [length, digest] : kPatternDigests)
        EXPECT_EQ(Xxh128Hex(Pattern(length)), digest) << length << " bytes";
}

TEST(Xxh128Test, PiecesOfAnySizeGiveTheWholeDigest)
{
    // Pieces below, at and above the stream's buffer (256 bytes), a stripe and a block.
    for (const std::size_t piece : {1, 63, 64, 65, 255, 256, 257, 1023, 1024, 1025, 65536}) {
        for (const auto& [length, digest] : kPatternDigests) {
            const std::string bytes = Pattern(length);
            Xxh128 hash;
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                hash.add(std::string_view(bytes).substr(at, piece));
            EXPECT_EQ(hash.hex(), digest) << length << " bytes in pieces of " << piece;
        }
    }
    Xxh128 nothing;
    nothing.add("");
    EXPECT_EQ(nothing.hex(), Xxh128Hex(""));
}

}  // namespace

#include "run/original_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

FileBytes BytesOf(const std::string& text)
{
    FileBytes bytes;
    auto data = std::shared_ptr<char[]>(new char[text.size() + 1]);
    std::memcpy(data.get(), text.data(), text.size());
    bytes.data = std::move(data);
    bytes.size = text.size();
    return bytes;
}

std::string Patterned(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 31 + i / 4096) % 26);
    return text;
}

// Whatever the save writes, shorter or longer than the original, in whatever pieces, the
// hash is the original's whole: below, at and above the size hashed at once, and past the
// lead the hash keeps over the save.
TEST(HashOfOriginalTest, IsTheWholeOriginalsHashHoweverTheSaveGoes)
{
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    struct Writes {
        const char* name;
        std::vector<std::size_t> pieces;
    };
    const std::vector<Writes> writes = {
        {"nothing written", {}},
        {"one byte", {1}},
        {"pieces of 64 KiB to three times the size", std::vector<std::size_t>(48 * 16 * 3, std::size_t(64) << 10)},
        {"a piece past the lead, then small ones", {2 * kMiB + 1, 1, 1, 4096}},
        {"one piece past the end", {64 * kMiB}},
    };
    for (const std::size_t size : {std::size_t(0), kMiB - 1, kMiB, kMiB + 1, 3 * kMiB + 7}) {
        const std::string original = Patterned(size);
        const std::string expected = ContentHashHex(kRunHashKind, original);
        for (const Writes& w : writes) {
            HashOfOriginal hash(BytesOf(original));
            for (const std::size_t piece : w.pieces)
                hash.wrote(piece);
            EXPECT_EQ(hash.get(), expected) << size << " bytes, " << w.name;
            EXPECT_EQ(hash.get(), expected) << size << " bytes, " << w.name << ": asked again";
        }
    }
    EXPECT_EQ(HashOfOriginal(std::string("copied")).get(), "copied");
}

}  // namespace

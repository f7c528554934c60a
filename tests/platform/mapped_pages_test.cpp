// The POSIX side maps big documents; Windows reads them.
#ifndef _WIN32

#include "platform/local_file_system.h"
#include "tests/platform/local_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

using platform_test::LocalTree;
using MappedPages = LocalTree;

std::string Patterned(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

TEST_F(MappedPages, PagesLetGoAreReadAgainFromTheFile)
{
    // Below the mapping size a document's bytes are the program's own memory, which must
    // never be let go; from there on they are a mapping, whose pages may go and come back.
    LocalFileSystem files;
    constexpr std::size_t kMiB = 1 << 20;
    for (std::size_t size : {kMiB - 1, kMiB, 3 * kMiB + 7}) {
        const std::string content = Patterned(size);
        const std::string file = (root / "doc.txt").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        FileBytes bytes;
        ASSERT_TRUE(files.readDocument(file, bytes)) << size;
        ASSERT_EQ(bytes.forgetPages != nullptr, size >= kMiB) << size;
        if (bytes.forgetPages == nullptr)
            continue;
        ASSERT_TRUE(bytes.view() == content);  // every page in memory
        // Parts of odd sizes at odd places, then the whole.
        for (std::size_t at = 1; at < size; at += 999'983)
            bytes.forgetPages(bytes.data.get() + at, std::min<std::size_t>(12'345, size - at));
        bytes.forgetPages(bytes.data.get(), size);
        EXPECT_TRUE(bytes.view() == content) << size << ": the same bytes after their pages went";
    }
}

}  // namespace

#endif

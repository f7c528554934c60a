#include "platform/append_file.h"
#include "tests/fakes/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using scratch::ReadBytes;

class AppendFileTest : public ::testing::Test {
protected:
    scratch::ScratchFolder scratch_;
    const fs::path& folder = scratch_.root();
};

TEST_F(AppendFileTest, AddsAfterWhatTheFileHeldAndRefusesOnceClosed)
{
    const fs::path path = folder / "journal";
    std::ofstream(path, std::ios::binary) << "kept\n";
    AppendFile file;
    ASSERT_TRUE(file.open(path.string()));
    EXPECT_TRUE(file.append("one\n"));
    EXPECT_TRUE(file.append(std::string("two\0\n", 5)));
    EXPECT_EQ(ReadBytes(path), std::string("kept\none\ntwo\0\n", 14)) << "each addition is there before append returns";
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.append("three\n"));
    EXPECT_FALSE(AppendFile().open((folder / "missing" / "journal").string()));
}

TEST_F(AppendFileTest, AdditionsFromManyThreadsAtOnceStayWhole)
{
    const fs::path path = folder / "journal";
    AppendFile file;
    ASSERT_TRUE(file.open(path.string()));
    constexpr int kThreads = 4, kLines = 400;
    const auto lineOf = [](int thread, int i) {
        return "t" + std::to_string(thread) + " " + std::to_string(i) + " " + std::string(i % 300, 'a' + thread) + "\n";
    };
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back([&, thread] {
            for (int i = 0; i < kLines; ++i)
                EXPECT_TRUE(file.append(lineOf(thread, i)));
        });
    for (std::thread& thread : threads)
        thread.join();
    file.close();

    std::vector<std::string> expected, found;
    for (int thread = 0; thread < kThreads; ++thread)
        for (int i = 0; i < kLines; ++i)
            expected.push_back(lineOf(thread, i));
    std::istringstream text(ReadBytes(path));
    for (std::string line; std::getline(text, line);)
        found.push_back(line + "\n");
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

}  // namespace

// A run whose files are searched ahead of their walks in chunks of a few bytes, with the
// run's workers shared between its files: one file given every worker, several files one
// each or a few each. Each file must come out as `sed 's/cat/dog/g'` writes it.

#include "run/run_driver.h"
#include "tests/fakes/recording_sink.h"
#include "tests/run/review_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace review_test;

class FindScanRunTest : public TreeFixture {};

// What `sed 's/cat/dog/g'` writes (the tests run on Windows too, where there is no sed).
std::string EveryCatADog(std::string bytes)
{
    for (std::size_t at = 0; (at = bytes.find("cat", at)) != std::string::npos; at += 3)
        bytes.replace(at, 3, "dog");
    return bytes;
}

std::string FileWithCats(int seed)
{
    // The word at the first and the last byte, on lines of every length, twice on a line.
    std::string file = "cat\n";
    for (int i = 0; i < 200; ++i) {
        file += std::string(static_cast<std::size_t>((i * 7 + seed) % 13), 'x');
        file += (i + seed) % 5 == 0 ? "cat and cat\n" : (i % 3 == 0 ? "ca\nt\n" : "dog\n");
    }
    return file + "the cat";
}

TEST_F(FindScanRunTest, FilesSearchedAheadComeOutWithEveryFindReplaced)
{
    task.save.MakeBackup = false;
    RunOptions options;
    options.search = {1, 1, 3, 4};
    for (const std::size_t fileCount : {1u, 3u}) {
        for (const std::size_t jobs : {1u, 3u, 7u}) {
            std::vector<std::string> paths;
            std::vector<std::string> expected;
            FileList list;
            for (std::size_t i = 0; i < fileCount; ++i) {
                const std::string file = FileWithCats(static_cast<int>(i));
                paths.push_back(write("tree/f" + std::to_string(i) + ".txt", file));
                expected.push_back(EveryCatADog(file));
                list.AddFile(paths.back());
            }
            RecordingSink sink;
            RunDriver driver(files, sink, [] { return std::string("12/14/2026"); });
            driver.setJobs(jobs);
            driver.run(list, task, options);
            for (std::size_t i = 0; i < fileCount; ++i)
                EXPECT_EQ(read(paths[i]), expected[i]) << fileCount << " files, " << jobs << " jobs, file " << i;
        }
    }
}

}  // namespace

// A run whose files are searched ahead of their walks in chunks of a few bytes, with the
// run's workers shared between its files: one file given every worker, several files one
// each or a few each. Each file must come out as sed writes it.

#include "run/run_driver.h"
#include "tests/fakes/recording_sink.h"
#include "tests/run/review_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace review_test;

class FindScanRunTest : public TreeFixture {
protected:
    // What sed writes for the task's word, as the oracle.
    std::string sedOf(const std::string& path)
    {
        const std::string copy = path + ".sed";
        fs::copy_file(path, copy);
        const std::string command = "sed -i 's/cat/dog/g' '" + copy + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::string bytes = read(copy);
        fs::remove(copy);
        return bytes;
    }
};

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

TEST_F(FindScanRunTest, FilesSearchedAheadComeOutAsSedWritesThem)
{
    task.save.MakeBackup = false;
    const RunOptions options{RunWrites::Files, ChangeCapture::None, {1, 1, 3, 4}};
    for (const std::size_t fileCount : {1u, 3u}) {
        for (const std::size_t jobs : {1u, 3u, 7u}) {
            std::vector<std::string> paths;
            std::vector<std::string> expected;
            FileList list;
            for (std::size_t i = 0; i < fileCount; ++i) {
                paths.push_back(write("tree/f" + std::to_string(i) + ".txt", FileWithCats(static_cast<int>(i))));
                expected.push_back(sedOf(paths.back()));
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

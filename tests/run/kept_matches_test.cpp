#include "run/kept_matches.h"

#include "platform/local_file_system.h"
#include "tests/fakes/scratch_folder.h"
#include "tests/run/hello_to_bye_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

struct FoundIn {
    FileList list;
    scratch::ScratchFolder scratch;

    FoundIn()
    {
        list.AddFile(scratch.write("a.txt", "hello hello\nno\nhello\n"));
        list.AddFile(scratch.write("b.txt", "none\n"));
        list.AddFile(scratch.write("c.txt", std::string(1000, 'x') + "hello" + std::string(1000, 'y') + "\n"));
        list.AddFile(scratch.write("d.bin", std::string("hello\0", 6)));
        list.AddFile(scratch.write("e.txt", "hello"));
        list.setChecked(4, false);
    }
    void find(KeptMatches& kept)
    {
        LocalFileSystem files;
        std::atomic<bool> stop = false;
        FindInList(files, list, HelloToByeTask(), kept, 2, stop);
    }
};

}  // namespace

TEST(KeptMatches, MatchesBeyondTheLimitAreCountedNotKept)
{
    // Four matches in all: three in a.txt, one in c.txt.
    for (std::size_t limit : {0, 3, 4, 5}) {
        SCOPED_TRACE(limit);
        FoundIn found;
        KeptMatches kept(limit, 20);
        found.find(kept);
        EXPECT_EQ(kept.matches().size(), std::min<std::size_t>(limit, 4));
        EXPECT_EQ(kept.total(), 4u);
        EXPECT_EQ(kept.notKept(), 4 - kept.matches().size());
        ASSERT_EQ(kept.files().size(), 4u);
        EXPECT_EQ(kept.files()[0].found.matches, 3u);
        EXPECT_EQ(kept.files()[2].found.matches, 1u);
        EXPECT_EQ(kept.rowsWithMatches(true), (std::vector<std::size_t>{0, 2}));
        EXPECT_EQ(kept.rowsWithMatches(false), (std::vector<std::size_t>{1}));  // the binary file is neither
    }
}

TEST(KeptMatches, ALongLineIsKeptAroundItsMatchOnly)
{
    FoundIn found;
    KeptMatches kept(KeptMatches::kMostKept, 25);
    found.find(kept);
    ASSERT_EQ(kept.matches().size(), 4u);
    const KeptMatch& second = kept.matches()[1];
    EXPECT_EQ(second.file, 0u);
    EXPECT_EQ(second.column, 7u);
    EXPECT_EQ(second.excerpt, "hello hello");
    const KeptMatch& longLine = kept.matches()[3];
    EXPECT_EQ(longLine.file, 2u);
    EXPECT_EQ(longLine.line, 1u);
    EXPECT_EQ(longLine.column, 1001u);
    EXPECT_EQ(longLine.excerpt, std::string(10, 'x') + "hello" + std::string(10, 'y'));
    EXPECT_EQ(longLine.excerpt.substr(longLine.inExcerpt.begin, longLine.inExcerpt.end - longLine.inExcerpt.begin),
              "hello");
    EXPECT_TRUE(longLine.cutBefore && longLine.cutAfter);
}

#include "run/find_rows.h"

#include "platform/local_file_system.h"
#include "run/found_lines_spool.h"
#include "tests/fakes/scratch_folder.h"
#include "tests/run/hello_to_bye_task.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Every event of a find, in the order told, as text.
class EventLog final : public FindSink {
public:
    void lineFound(const std::string& path, const FoundLine& line) override
    {
        std::string event = path + ":" + std::to_string(line.number) + ":" + std::string(line.text);
        for (const ByteSpan& match : line.matches)
            event += " [" + std::to_string(match.begin) + "," + std::to_string(match.end) + ")";
        events.push_back(event);
    }
    void fileSearched(std::size_t row, const std::string& path, const FileFound& found) override
    {
        events.push_back("row " + std::to_string(row) + " " + path + " kind " +
                         std::to_string(static_cast<int>(found.kind)) + " matches " + std::to_string(found.matches) +
                         " lines " + std::to_string(found.lines) + " " + found.reason);
    }
    void progress(std::size_t taken) override { lastProgress = taken; }

    std::vector<std::string> events;
    std::size_t lastProgress = 0;
};

std::string Line(std::mt19937& random)
{
    static const char* const words[] = {"hello", "help", "hellohello", "world", "héllo", "x"};
    std::string line;
    for (int w = random() % 6; w > 0; --w)
        line += std::string(words[random() % 6]) + " ";
    return line;
}

}  // namespace

TEST(FindRows, FilesAreToldInListOrderAtEveryNumberOfWorkers)
{
    const scratch::ScratchFolder scratch;
    std::mt19937 random(38);
    FileList list;
    for (int file = 0; file < 60; ++file) {
        std::string text;
        // Every fifth file is big enough that its lines wait in a temporary file.
        const int lines = file % 5 == 0 ? 40000 : 1 + random() % 20;
        for (int i = 0; i < lines; ++i)
            text += Line(random) + (i % 2 ? "\r\n" : "\n");
        list.AddFile(scratch.write("d" + std::to_string(file % 3) + "/f" + std::to_string(file) + ".txt", text));
    }
    list.AddFile(scratch.write("binary.txt", std::string("hello\0world", 11)));
    list.AddFile(scratch.path("gone.txt"));
    list.AddFile(scratch.write("unchecked.txt", "hello"));
    list.setChecked(list.size() - 1, false);
    LocalFileSystem files;
    std::vector<std::string> inTurn;
    for (std::size_t jobs : {1, 2, 7}) {
        SCOPED_TRACE(jobs);
        EventLog log;
        std::atomic<bool> stop = false;
        const FindOutcome outcome = FindInList(files, list, HelloToByeTask(), log, jobs, stop);
        EXPECT_TRUE(outcome.refusals.empty());
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(outcome.filesFailed, 1u);
        EXPECT_EQ(log.lastProgress, list.size() - 1);
        EXPECT_GT(outcome.matches, 100000u);
        if (jobs == 1)
            inTurn = log.events;
        else
            EXPECT_EQ(log.events, inTurn);
    }
    ASSERT_GE(inTurn.size(), 3u);
    EXPECT_EQ(inTurn[inTurn.size() - 2].rfind("row 60 " + scratch.path("binary.txt") + " kind 1 matches 0", 0), 0u);
    EXPECT_EQ(inTurn.back(), "row 61 " + scratch.path("gone.txt") + " kind 3 matches 0 lines 0 no such file");
}

TEST(FindRows, AStoppedFindStartsNoFileAndRefusalsStartNothing)
{
    const scratch::ScratchFolder scratch;
    FileList list;
    list.AddFile(scratch.write("a.txt", "hello"));
    LocalFileSystem files;
    EventLog log;
    std::atomic<bool> stop = true;
    for (std::size_t jobs : {1, 4}) {
        const FindOutcome stopped = FindInList(files, list, HelloToByeTask(), log, jobs, stop);
        EXPECT_TRUE(stopped.stopped);
        EXPECT_EQ(stopped.matches, 0u);
    }
    EXPECT_TRUE(log.events.empty());

    stop = false;
    EditTask badPattern = HelloToByeTask();
    badPattern.match.RegularExpression = true;
    badPattern.text.OldText = {u"(hello"};
    EditTask noFind = HelloToByeTask();
    noFind.text.OldText = {u"hello", u"world"};
    for (const auto& [task, files_] : std::vector<std::pair<EditTask, FileList>>{
             {badPattern, list}, {noFind, list}, {HelloToByeTask(), FileList{}}}) {
        const FindOutcome refused = FindInList(files, files_, task, log, 1, stop);
        EXPECT_EQ(refused.refusals.size(), 1u);
    }
    EXPECT_TRUE(log.events.empty());
}

TEST(FoundLinesSpool, LinesComeBackAsAddedAtEveryMemoryLimit)
{
    const std::string longLine(100000, 'x');
    const std::vector<ByteSpan> many(3000, ByteSpan{5, 9});
    const std::vector<ByteSpan> one{{0, 1}};
    const std::vector<FoundLine> lines = {
        {1, "a", one}, {7, longLine, many}, {8, "", {}}, {1u << 31, "tail", one}};
    // The first line alone takes 24 + 1 + 16 bytes.
    for (std::size_t limit : {std::size_t(0), std::size_t(40), std::size_t(41), std::size_t(42), Spool::kInMemoryBytes}) {
        SCOPED_TRACE(limit);
        FoundLinesSpool spool(limit);
        for (const FoundLine& line : lines)
            spool.add(line);
        std::size_t told = 0;
        EXPECT_TRUE(spool.replay([&](const FoundLine& line) {
            ASSERT_LT(told, lines.size());
            const FoundLine& added = lines[told++];
            EXPECT_EQ(line.number, added.number);
            EXPECT_EQ(line.text, added.text);
            ASSERT_EQ(line.matches.size(), added.matches.size());
            for (std::size_t k = 0; k < line.matches.size(); ++k)
                EXPECT_TRUE(line.matches[k].begin == added.matches[k].begin && line.matches[k].end == added.matches[k].end);
        }));
        EXPECT_EQ(told, lines.size());
    }
}

TEST(FindRows, ARunawayPatternFailsItsFileAndTheFindGoesOn)
{
#ifdef QUENBROOK_NO_PCRE2
    GTEST_SKIP() << "this build has no regular expression engine";
#endif
    const scratch::ScratchFolder scratch;
    FileList list;
    list.AddFile(scratch.write("a.txt", "aa\n" + std::string(5000, 'a') + "!\n"));
    list.AddFile(scratch.write("b.txt", "x\naa\n"));
    EditTask task = HelloToByeTask();
    task.match.RegularExpression = true;
    task.text.OldText = {u"(a+)+$"};
    LocalFileSystem files;
    EventLog log;
    std::atomic<bool> stop = false;
    const FindOutcome outcome = FindInList(files, list, task, log, 1, stop);
    EXPECT_EQ(outcome.filesFailed, 1u);
    EXPECT_EQ(outcome.matches, 2u);  // a.txt's first line, before the runaway one, and b.txt's
    ASSERT_EQ(log.events.size(), 4u);
    EXPECT_NE(log.events[1].find(" kind 2 "), std::string::npos);
    EXPECT_EQ(log.events[2], scratch.path("b.txt") + ":2:aa [0,2)");
}

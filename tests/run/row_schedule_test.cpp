#include "run/row_schedule.h"

#include "tests/fakes/forwarding_file_system.h"
#include "tests/run/row_board_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Files known by their inode alone; two paths with one inode name one file. A look at the
// gated path waits until the test opens the gate.
class InodeFiles final : public ForwardingFileSystem {
public:
    std::map<std::string, std::uint64_t> inodes;
    std::string gatedPath;
    mutable std::atomic<int> looks{0};
    mutable std::promise<void> gateReached;
    std::promise<void> gateOpened;

    std::optional<FileStamp> stampOf(const std::string& path) const override
    {
        ++looks;
        if (path == gatedPath) {
            gateReached.set_value();
            opened_.wait();
        }
        const auto found = inodes.find(path);
        if (found == inodes.end())
            return std::nullopt;
        FileStamp stamp;
        stamp.inode = found->second;
        return stamp;
    }

private:
    std::shared_future<void> opened_ = gateOpened.get_future().share();
};

// A board and a schedule over paths, each path its own file unless a test says otherwise.
struct ScheduleFixture {
    ScheduleFixture(std::vector<std::string> listed, std::size_t jobs, RowSchedule::Limits limits,
                    std::chrono::milliseconds lookAgainEvery = kOnlyWhenWoken)
        : paths(std::move(listed)), board(paths.size(), lookAgainEvery)
    {
        for (std::size_t row = 0; row < paths.size(); ++row)
            files.inodes[paths[row]] = row + 1;
        schedule.emplace(files, save, paths, jobs, limits, nullptr, board.reports, board.board, board.stop,
                         board.hold);
    }

    std::vector<std::string> paths;
    InodeFiles files;
    SaveSettings save;
    RowBoardFixture board;
    std::optional<RowSchedule> schedule;
};

std::vector<std::string> Paths(std::initializer_list<const char*> names)
{
    return {names.begin(), names.end()};
}

TEST(RowSchedule, WorkersTakeAFoldersStretchAndShareOutTheRestAtTheEnd)
{
    struct Take {
        std::size_t worker;
        std::optional<std::size_t> row;
    };
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::size_t jobs;
        std::size_t mostTakenAtOnce;
        std::vector<Take> takes;
    };
    const Case cases[] = {
        {"a folder's rows go to one worker; the later half of the longest rest is handed on",
         Paths({"a/1", "a/2", "a/3", "b/1", "b/2"}), 2, 1024,
         {{0, 0}, {1, 3}, {1, 4}, {1, 2}, {0, 1}, {0, std::nullopt}, {1, std::nullopt}}},
        {"folders of one row, of the most taken at once and of one more",
         Paths({"a/1", "b/1", "b/2", "c/1", "c/2", "c/3"}), 2, 2,
         {{0, 0}, {1, 1}, {0, 3}, {1, 2}, {1, 5}, {0, 4}, {0, std::nullopt}, {1, std::nullopt}}},
        {"rows taken one at a time", Paths({"a/1", "a/2", "a/3"}), 2, 1,
         {{0, 0}, {1, 1}, {0, 2}, {1, std::nullopt}, {0, std::nullopt}}},
        {"a worker's last row is handed on too", Paths({"a/1", "a/2", "a/3", "a/4"}), 2, 1024,
         {{0, 0}, {1, 2}, {1, 3}, {1, 1}, {0, std::nullopt}, {1, std::nullopt}}},
    };
    for (const Case& c : cases) {
        ScheduleFixture fixture(c.paths, c.jobs, {c.mostTakenAtOnce, 64});
        for (std::size_t i = 0; i < c.takes.size(); ++i)
            EXPECT_EQ(fixture.schedule->takeRow(c.takes[i].worker), c.takes[i].row)
                << c.name << ", take " << i << " by worker " << c.takes[i].worker;
    }
}

// Worker 0 takes folder a's rows and holds the aliased one, unfinished; worker 1 takes folder
// b's rows, finishing each, until it comes to the row that names the same file.
TEST(RowSchedule, ARowNamingAnEarlierRowsFileStartsOnceThatRowIsDone)
{
    struct Case {
        std::size_t identifyAtOnce;
        std::size_t earlier;  // a row of a/0 to a/2 (rows 0 to 2)
        std::size_t later;    // a row of b/0 to b/2 (rows 3 to 5)
    };
    const Case cases[] = {
        {2, 2, 3},   // in one block of identified rows
        {3, 2, 3},   // the last row of a block and the first of the next
        {2, 0, 5},   // blocks apart
        {1, 1, 4},   // every row a block of its own
        {5, 2, 5},   // blocks of one row fewer than the list: the later row alone in the last
        {6, 0, 5},   // one block of the whole list
        {7, 0, 3},   // one block longer than the list
        {64, 1, 4},  // as a run identifies
    };
    for (const Case& c : cases) {
        const std::string name = "identifying " + std::to_string(c.identifyAtOnce) + " at once, rows " +
                                 std::to_string(c.earlier) + " and " + std::to_string(c.later);
        ScheduleFixture fixture(Paths({"a/0", "a/1", "a/2", "b/0", "b/1", "b/2"}), 2, {1024, c.identifyAtOnce});
        fixture.files.inodes[fixture.paths[c.later]] = fixture.files.inodes[fixture.paths[c.earlier]];
        RowSchedule& schedule = *fixture.schedule;
        // Another thread identifies too, as the run's own thread does, so blocks may be entered out of turn.
        auto identifying = std::async(std::launch::async, [&] { schedule.identifyRows(); });
        for (std::size_t row = 0; row < c.earlier; ++row) {
            ASSERT_EQ(schedule.takeRow(0), row) << name;
            schedule.finish(row, DoneWith(RowStatus::Unchanged));
        }
        ASSERT_EQ(schedule.takeRow(0), c.earlier) << name;
        auto toTheLaterRow = std::async(std::launch::async, [&] {
            std::vector<std::size_t> taken;
            for (;;) {
                const std::optional<std::size_t> row = schedule.takeRow(1);
                taken.push_back(row.value_or(SIZE_MAX));
                if (!row || *row == c.later)
                    return taken;
                schedule.finish(*row, DoneWith(RowStatus::Unchanged));
            }
        });
        EXPECT_TRUE(StillWaiting(toTheLaterRow)) << name;
        schedule.finish(c.earlier, DoneWith(RowStatus::Changed));
        std::vector<std::size_t> expected;
        for (std::size_t row = 3; row <= c.later; ++row)
            expected.push_back(row);
        EXPECT_EQ(toTheLaterRow.get(), expected) << name;
    }
}

TEST(RowSchedule, RowsThatNeedNotKnowWhichNameOneFileNeitherLookNorWait)
{
    RowSchedule::Limits limits;
    limits.sameFileRows = RowSchedule::SameFileRows::Independent;
    ScheduleFixture fixture(Paths({"a/0", "a/1", "b/0"}), 2, limits);
    fixture.files.inodes["b/0"] = fixture.files.inodes["a/0"];
    RowSchedule& schedule = *fixture.schedule;
    schedule.identifyRows();
    ASSERT_EQ(schedule.takeRow(0), 0u);
    // Row 2 names row 0's file, which is not done: it starts all the same.
    auto later = std::async(std::launch::async, [&] { return schedule.takeRow(1); });
    if (later.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the row waits for the earlier row of its file";
        fixture.board.stop = true;
        schedule.leave();
    }
    EXPECT_EQ(later.get(), std::optional<std::size_t>(2));
    EXPECT_EQ(fixture.files.looks, 0);
}

TEST(RowSchedule, AWorkerWaitsForItsRowWhileAnotherThreadIdentifiesIt)
{
    ScheduleFixture fixture(Paths({"a/0", "a/1"}), 1, {});
    fixture.files.gatedPath = "a/1";
    RowSchedule& schedule = *fixture.schedule;
    auto identifying = std::async(std::launch::async, [&] { schedule.identifyRows(); });
    fixture.files.gateReached.get_future().wait();

    auto taking = std::async(std::launch::async, [&] { return schedule.takeRow(0); });
    EXPECT_TRUE(StillWaiting(taking)) << "row 0 is in the block being identified";
    fixture.files.gateOpened.set_value();
    EXPECT_EQ(taking.get(), 0u);
    identifying.get();
}

TEST(RowSchedule, NoRowAfterAnOpenQuestionStartsUntilItIsAnswered)
{
    struct Case {
        Answer answer;
        std::optional<std::size_t> laterRow;  // worker 1's next row once the question is answered
    };
    for (const Case c : {Case{Answer::No, 3}, Case{Answer::Yes, std::nullopt}}) {
        const std::string name = c.answer == Answer::Yes ? "answered Yes" : "answered No";
        ScheduleFixture fixture(Paths({"a/0", "a/1", "b/2", "b/3"}), 2, {});
        RowSchedule& schedule = *fixture.schedule;
        ASSERT_EQ(schedule.takeRow(0), 0u);
        ASSERT_EQ(schedule.takeRow(1), 2u);
        auto asking = std::async(std::launch::async, [&] {
            fixture.board.reports.ask(2, {Question::FailedSave, "b/2", "refused"});
            schedule.finish(2, DoneWith(RowStatus::Failed));
        });
        fixture.board.waitForQuestionBefore(3);

        EXPECT_EQ(schedule.takeRow(0), 1u) << name << ": a row before the question starts at once";
        auto later = std::async(std::launch::async, [&] {
            const std::optional<std::size_t> row = schedule.takeRow(1);
            if (row)
                schedule.finish(*row, DoneWith(RowStatus::Unchanged));
            return row;
        });
        EXPECT_TRUE(StillWaiting(later)) << name;
        schedule.finish(0, DoneWith(RowStatus::Unchanged));
        schedule.finish(1, DoneWith(RowStatus::Unchanged));
        RecordedReports recorded;
        recorded.answer = [&](std::size_t) { return c.answer; };
        fixture.board.reports.report(recorded.reports());
        asking.get();
        EXPECT_EQ(later.get(), c.laterRow) << name;
    }
}

}  // namespace

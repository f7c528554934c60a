#include "run/reports_in_list_order.h"

#include "tests/run/row_board_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// What a row's worker does: it puts its questions, one after another, then finishes.
struct PlannedRow {
    RowOutcome outcome;
    std::vector<Answer> answers;  // the front end's answers to the row's questions
};

// Plays each row on a thread of its own, every row begun before any finishes; the rows
// finish in finishOrder, and a row that asks passes its turn on as it puts its first question.
std::vector<std::string> ReportsOf(const std::vector<PlannedRow>& rows, const std::vector<std::size_t>& finishOrder)
{
    RowBoardFixture fixture(rows.size());
    RecordedReports recorded;
    std::vector<std::size_t> asked(rows.size(), 0);
    recorded.answer = [&](std::size_t row) { return rows[row].answers.at(asked[row]++); };
    for (std::size_t row = 0; row < rows.size(); ++row)
        fixture.begin(row);

    std::mutex turnMutex;
    std::condition_variable turnPassed;
    std::size_t turn = 0;
    const auto passTurn = [&] {
        const std::lock_guard lock(turnMutex);
        ++turn;
        turnPassed.notify_all();
    };
    std::vector<std::thread> workers;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        workers.emplace_back([&, row] {
            {
                std::unique_lock lock(turnMutex);
                turnPassed.wait(lock, [&] { return turn < finishOrder.size() && finishOrder[turn] == row; });
            }
            if (rows[row].answers.empty()) {
                fixture.finish(row, rows[row].outcome);
                passTurn();
                return;
            }
            passTurn();
            for (std::size_t question = 0; question < rows[row].answers.size(); ++question)
                fixture.reports.ask(row, {Question::FailedSave, "file " + std::to_string(row), "refused"});
            fixture.finish(row, rows[row].outcome);
        });
    }
    fixture.reports.report(recorded.reports());
    for (std::thread& worker : workers)
        worker.join();
    return recorded.lines;
}

std::string Joined(const std::vector<std::size_t>& rows)
{
    std::string text;
    for (std::size_t row : rows)
        text += std::to_string(row) + " ";
    return text;
}

TEST(ReportsInListOrder, RowsFinishingInAnyOrderAreReportedAsOneFileAfterAnother)
{
    const RowOutcome missing = RowOutcome::ended(RowOutcome::Kind::Missing);
    struct Case {
        const char* name;
        std::vector<PlannedRow> rows;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"outcomes only",
         {{DoneWith(RowStatus::Changed), {}},
          {DoneWith(RowStatus::Unchanged), {}},
          {DoneWith(RowStatus::Failed), {}},
          {missing, {}}},
         {"started 0", "finished 0 Changed", "started 1", "finished 1 Unchange", "started 2", "finished 2 Failed",
          "finished 3 missing"}},
        {"a question waits for every earlier row, and a row may ask twice",
         {{DoneWith(RowStatus::Changed), {}},
          {DoneWith(RowStatus::Failed), {Answer::No}},
          {DoneWith(RowStatus::Unchanged), {}},
          {DoneWith(RowStatus::Failed), {Answer::No, Answer::No}}},
         {"started 0", "finished 0 Changed", "started 1", "asked 1", "finished 1 Failed", "started 2",
          "finished 2 Unchange", "started 3", "asked 3", "asked 3", "finished 3 Failed"}},
        {"a Yes stops the run: a later row written already stays, the rest are abandoned unasked",
         {{DoneWith(RowStatus::Unchanged), {}},
          {DoneWith(RowStatus::Failed), {Answer::Yes}},
          {DoneWith(RowStatus::Changed), {}},
          {DoneWith(RowStatus::Unchanged), {}},
          {DoneWith(RowStatus::Failed), {Answer::No}}},
         {"started 0", "finished 0 Unchange", "started 1", "asked 1", "finished 1 Failed", "started 2",
          "finished 2 Changed", "finished 3 abandoned", "finished 4 abandoned"}},
        {"a Yes on the first row; a missing row after it is abandoned",
         {{DoneWith(RowStatus::Failed), {Answer::Yes}}, {DoneWith(RowStatus::Changed), {}}, {missing, {}}},
         {"started 0", "asked 0", "finished 0 Failed", "started 1", "finished 1 Changed", "finished 2 abandoned"}},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> finishOrder(c.rows.size());
        std::iota(finishOrder.begin(), finishOrder.end(), 0);
        do {
            EXPECT_EQ(ReportsOf(c.rows, finishOrder), c.reported) << c.name << ", finishing " << Joined(finishOrder);
        } while (std::next_permutation(finishOrder.begin(), finishOrder.end()));
    }
}

TEST(ReportsInListOrder, AnOpenQuestionHoldsBackTheWritesOfLaterRowsOnly)
{
    struct Case {
        Answer answer;
        bool laterRowWrites;
    };
    for (const Case c : {Case{Answer::No, true}, Case{Answer::Yes, false}}) {
        RowBoardFixture fixture(4, kOnlyWhenWoken);
        for (std::size_t row = 0; row < 4; ++row)
            fixture.begin(row);
        std::thread asking([&] {
            fixture.reports.ask(2, {Question::FailedSave, "file 2", "refused"});
            fixture.finish(2, DoneWith(RowStatus::Failed));
        });
        fixture.waitForQuestionBefore(3);

        HoldPass earlierPass(fixture.hold);
        EXPECT_TRUE(fixture.reports.mayWrite(1, earlierPass)) << "a row before the question writes at once";
        auto later = std::async(std::launch::async, [&] {
            HoldPass pass(fixture.hold);
            const bool writes = fixture.reports.mayWrite(3, pass);
            fixture.finish(3, DoneWith(writes ? RowStatus::Changed : RowStatus::Unchanged));
            return writes;
        });
        EXPECT_TRUE(StillWaiting(later));
        fixture.finish(0, DoneWith(RowStatus::Unchanged));
        fixture.finish(1, DoneWith(RowStatus::Changed));

        RecordedReports recorded;
        bool laterWroteBeforeTheAnswer = false;
        recorded.answer = [&](std::size_t) {
            laterWroteBeforeTheAnswer = later.wait_for(0s) == std::future_status::ready;
            return c.answer;
        };
        fixture.reports.report(recorded.reports());
        asking.join();
        EXPECT_FALSE(laterWroteBeforeTheAnswer);
        EXPECT_EQ(later.get(), c.laterRowWrites) << "answered " << (c.answer == Answer::Yes ? "Yes" : "No");
    }
}

// The end of a hold and a stop from outside come without a wake-up: the reporter finds them
// when it looks again.
TEST(ReportsInListOrder, NoQuestionIsPutWhileTheRunIsHeld)
{
    RowBoardFixture fixture(2);
    fixture.begin(0);
    fixture.begin(1);
    RunHold::Guard held = fixture.hold.take();
    std::thread asking([&] {
        fixture.reports.ask(0, {Question::FailedBackup, "file 0", "refused"});
        fixture.finish(0, DoneWith(RowStatus::Failed));
    });
    fixture.finish(1, DoneWith(RowStatus::Changed));
    fixture.waitForQuestionBefore(1);

    RecordedReports recorded;
    std::promise<void> askedPromise;
    std::future<void> asked = askedPromise.get_future();
    recorded.answer = [&](std::size_t) {
        askedPromise.set_value();
        return Answer::No;
    };
    auto reporting = std::async(std::launch::async, [&] { fixture.reports.report(recorded.reports()); });
    EXPECT_TRUE(StillWaiting(asked));
    held.release();
    reporting.get();
    asking.join();
    const std::vector<std::string> reported = {"started 0", "asked 0", "finished 0 Failed", "started 1",
                                               "finished 1 Changed"};
    EXPECT_EQ(recorded.lines, reported);
}

TEST(ReportsInListOrder, AStopFromOutsideEndsTheReportsAtTheFirstRowNoWorkerBegan)
{
    RowBoardFixture fixture(3);
    fixture.begin(0);
    fixture.begin(1);
    fixture.finish(0, DoneWith(RowStatus::Changed));
    RecordedReports recorded;
    auto reporting = std::async(std::launch::async, [&] { fixture.reports.report(recorded.reports()); });
    EXPECT_TRUE(StillWaiting(reporting)) << "row 1 is in flight";
    fixture.finish(1, DoneWith(RowStatus::Changed));
    EXPECT_TRUE(StillWaiting(reporting)) << "row 2 may yet begin";
    fixture.stop = true;
    reporting.get();
    const std::vector<std::string> reported = {"started 0", "finished 0 Changed", "started 1", "finished 1 Changed"};
    EXPECT_EQ(recorded.lines, reported);
}

}  // namespace

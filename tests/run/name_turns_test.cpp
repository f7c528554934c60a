/*
 * Checks how rows worked on in parallel wait for one another before they choose or write output
 * names. Rows are entered with a family number; a row may go on once the earlier rows of its
 * family have named or finished, depending on the Pass value, and other calls wait for all earlier
 * rows or for one given row. The blocking calls run on their own threads while the test thread
 * reports progress through named and finished. A shared stop flag makes the waits return false.
 */
#include "run/name_turns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Rows 0 to 4 in the families A B A A B.
void EnterFiveRows(NameTurns& turns)
{
    const std::uint64_t families[] = {1, 2, 1, 1, 2};
    for (std::size_t row = 0; row < 5; ++row)
        turns.enter(row, families[row]);
}

// Whether the wait is still going after a while.
bool StillWaiting(const std::future<bool>& wait) { return wait.wait_for(30ms) == std::future_status::timeout; }

TEST(NameTurns, ARowWaitsForTheEarlierRowsOfItsFamilyOnly)
{
    std::atomic<bool> stop{false};
    NameTurns turns(5, NameTurns::Pass::Named, stop);
    EnterFiveRows(turns);
    // These two calls run on the test thread and must return at once; if one waited, nobody would
    // be left to release it.
    EXPECT_TRUE(turns.waitForFamily(0));
    EXPECT_TRUE(turns.waitForFamily(1)) << "the first of its family waits for no one";

    // The async policy is needed: a deferred task would not start, and StillWaiting would see
    // "deferred" instead of a timeout. The future's destructor joins the thread, so each wait has
    // to be released before the test ends.
    auto third = std::async(std::launch::async, [&] { return turns.waitForFamily(3); });
    turns.named(2);  // named before row 0, which holds the family up
    EXPECT_TRUE(StillWaiting(third));
    turns.named(0);
    EXPECT_TRUE(third.get()) << "rows 0 and 2 have both named";

    // Row 3 now waits for rows 0, 1 and 2 whatever their family, and row 1 is the one still
    // missing.
    auto everyRow = std::async(std::launch::async, [&] { return turns.waitForEveryRow(3); });
    EXPECT_TRUE(StillWaiting(everyRow)) << "row 1 has not named yet";
    turns.named(1);
    EXPECT_TRUE(everyRow.get());
}

TEST(NameTurns, ResultsThatReplaceOneAnotherWaitForTheEarlierRowToFinish)
{
    std::atomic<bool> stop{false};
    NameTurns turns(5, NameTurns::Pass::Finished, stop);
    EnterFiveRows(turns);
    // Row 4 shares its family with row 1, which must have finished, not just named, before it may
    // go on.
    auto second = std::async(std::launch::async, [&] { return turns.waitForFamily(4); });
    turns.named(1);
    EXPECT_TRUE(StillWaiting(second)) << "named is not yet written";
    turns.finished(1);
    EXPECT_TRUE(second.get());
}

TEST(NameTurns, AStopEndsEveryWait)
{
    std::atomic<bool> stop{false};
    NameTurns turns(5, NameTurns::Pass::Named, stop);
    EnterFiveRows(turns);
    auto family = std::async(std::launch::async, [&] { return turns.waitForFamily(2); });
    auto everyRow = std::async(std::launch::async, [&] { return turns.waitForEveryRow(4); });
    EXPECT_TRUE(StillWaiting(family));
    // Setting the flag is all the test does; the waiting threads have to notice it without a call
    // to turns.
    stop = true;  // row 0 may now never come
    EXPECT_FALSE(family.get());
    EXPECT_FALSE(everyRow.get());
}

TEST(NameTurns, AReservedNameNamesItsWriterUntilItIsDone)
{
    std::atomic<bool> stop{false};
    NameTurns turns(3, NameTurns::Pass::Named, stop);
    EXPECT_EQ(turns.reservedBy("/out/a.txt"), std::nullopt);
    // The name is tied to the row that will write it, and the lookup goes by exact path: a(2).txt
    // stays free.
    turns.reserve(1, "/out/a.txt");
    EXPECT_EQ(turns.reservedBy("/out/a.txt"), std::optional<std::size_t>(1));
    EXPECT_EQ(turns.reservedBy("/out/a(2).txt"), std::nullopt);
    auto done = std::async(std::launch::async, [&] { return turns.waitUntilFinished(1); });
    turns.named(1);
    EXPECT_TRUE(StillWaiting(done));
    turns.finished(1);
    EXPECT_TRUE(done.get());
}

}  // namespace

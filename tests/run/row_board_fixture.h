#pragma once

#include "filelist/row_status.h"
#include "run/reports_in_list_order.h"
#include "run/row_board_lock.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

// Whether the call is still going after a while.
template <typename T>
bool StillWaiting(const std::future<T>& call)
{
    return call.wait_for(std::chrono::milliseconds(30)) == std::future_status::timeout;
}

// Long enough that a side waits only until it is woken: a wake-up the code forgets hangs the
// test instead of being covered by the look-again time. The reporter gathers finished rows by
// looking again, so only a test whose reports need no gathering may take it.
inline constexpr std::chrono::milliseconds kOnlyWhenWoken = std::chrono::hours(1);

// A parallel run's board without its workers, which the test plays.
struct RowBoardFixture {
    explicit RowBoardFixture(std::size_t rows, std::chrono::milliseconds lookAgainEvery = std::chrono::milliseconds(1))
        : reports(rows, board, stop, hold)
    {
        board.lookAgainEvery = lookAgainEvery;
    }

    void begin(std::size_t row)
    {
        const BoardHeld held(board.mutex);
        reports.begin(row, held);
    }
    void finish(std::size_t row, RowOutcome outcome)
    {
        const BoardHeld held(board.mutex);
        reports.finish(row, std::move(outcome), held);
    }
    // Returns once a row before this one has put its question.
    void waitForQuestionBefore(std::size_t row)
    {
        for (;;) {
            {
                const BoardHeld held(board.mutex);
                if (reports.questionOpenBefore(row, held))
                    return;
            }
            std::this_thread::yield();
        }
    }

    RowBoardLock board;
    std::atomic<bool> stop{false};
    RunHold hold;
    ReportsInListOrder reports;
};

// The reports as lines ("started 1", "asked 1", "finished 1 Changed", "finished 2 abandoned"),
// questions answered by answer.
struct RecordedReports {
    std::vector<std::string> lines;
    std::function<Answer(std::size_t row)> answer = [](std::size_t) { return Answer::No; };

    RowReports reports()
    {
        RowReports to;
        to.started = [this](std::size_t row) { lines.push_back("started " + std::to_string(row)); };
        to.ask = [this](std::size_t row, const FileFailure&) {
            lines.push_back("asked " + std::to_string(row));
            return answer(row);
        };
        to.finished = [this](std::size_t row, const RowOutcome& outcome) {
            std::string line = "finished " + std::to_string(row);
            switch (outcome.kind) {
            case RowOutcome::Kind::Missing: line += " missing"; break;
            case RowOutcome::Kind::Abandoned: line += " abandoned"; break;
            case RowOutcome::Kind::Done: line += " " + std::string(StatusText(outcome.status)); break;
            }
            lines.push_back(line);
        };
        return to;
    }
};

inline RowOutcome DoneWith(RowStatus status) { return RowOutcome::done(status); }

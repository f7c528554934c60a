#pragma once

#include "run/messages.h"
#include "run/row_board_lock.h"
#include "run/row_job.h"
#include "run/run_hold.h"
#include "run/run_sink.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

// What the rows' workers tell the thread that started them, always on that thread
// and in list order: a row is reported once it and every row before it are done.
struct RowReports {
    std::function<void(std::size_t index)> started;
    std::function<Answer(std::size_t index, const FileFailure& failure)> ask;
    std::function<void(std::size_t index, const RowOutcome& outcome)> finished;
};

// Hands the rows' outcomes and failure questions, which workers give in any order, to the
// reporting thread in list order, as a run of one file after another would give them. A
// question waits until every earlier row is reported; while it is open, no later row writes.
// An answer Yes stops the run: then only a later row already written is reported as it is,
// and a row no worker began is not reported at all.
class ReportsInListOrder {
public:
    ReportsInListOrder(std::size_t rows, RowBoardLock& board, std::atomic<bool>& stop, RunHold& hold);

    // On a worker's thread: puts the row's question and waits for its answer.
    Answer ask(std::size_t row, const FileFailure& failure);
    // On a worker's thread: waits while the run is held or an earlier row's question is open,
    // then lets the row write through pass; false once the run stops.
    bool mayWrite(std::size_t row, HoldPass& pass);

    // Under the board's lock, from the schedule: a worker begins the row; the row is done.
    void begin(std::size_t row, const BoardHeld& held);
    void finish(std::size_t row, RowOutcome outcome, const BoardHeld& held);
    // Whether a row before this one waits for the answer to its question.
    bool questionOpenBefore(std::size_t row, const BoardHeld& held) const;

    // Reports every row in order on the calling thread until every begun row is done.
    void report(const RowReports& reports);

private:
    // A row done before the reporter reached it, reported as it was found.
    struct DoneRow {
        std::size_t row;
        RowOutcome outcome;
        bool stopped;  // the run had stopped when the row was taken
    };

    static void reportFinished(const RowReports& reports, std::size_t row, RowOutcome outcome, bool started,
                               std::optional<std::size_t> stoppedAt);
    void reportWaited(const RowReports& reports, std::size_t row);
    // Puts the row's open question to the front end and hands the row its answer; true when
    // the run had stopped, and the row is abandoned unasked.
    bool answerQuestion(const RowReports& reports, std::size_t row, BoardHeld& lock);

    RowBoardLock& board_;
    std::vector<std::optional<RowOutcome>> outcomes_;
    std::vector<bool> begun_;
    // Few rows ask: kept by row, they add nothing to a long list's board.
    std::map<std::size_t, FileFailure> questions_;
    std::map<std::size_t, Answer> answers_;
    std::set<std::size_t> asking_;                // rows whose question waits for its answer
    std::atomic<std::size_t> openQuestions_ = 0;  // asking_.size(), read without the lock
    std::size_t finished_ = 0;
    std::optional<std::size_t> stoppedAt_;  // the row whose failure question was answered Yes
    std::atomic<bool>& stop_;
    RunHold& hold_;
};

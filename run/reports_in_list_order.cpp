#include "run/reports_in_list_order.h"

#include <cassert>
#include <utility>

namespace {

// The most done rows the reporter moves out under one lock, so that their reports go out
// while later rows are done.
constexpr std::size_t kMostReportedAtOnce = 1024;

RowOutcome Abandoned()
{
    RowOutcome outcome;
    outcome.kind = RowOutcome::Kind::Abandoned;
    return outcome;
}

}  // namespace

ReportsInListOrder::ReportsInListOrder(std::size_t rows, RowBoardLock& board, std::atomic<bool>& stop,
                                       RunHold& hold)
    : board_(board), outcomes_(rows), begun_(rows, false), stop_(stop), hold_(hold)
{
}

Answer ReportsInListOrder::ask(std::size_t row, const FileFailure& failure)
{
    BoardHeld lock(board_.mutex);
    questions_.insert_or_assign(row, failure);
    answers_.erase(row);  // a row may ask again: a failed backup, then a failed save
    asking_.insert(row);
    openQuestions_ = asking_.size();
    board_.reporter.notify_one();
    board_.workers.wait(lock, [&] { return answers_.count(row) != 0; });
    return answers_.at(row);
}

bool ReportsInListOrder::mayWrite(std::size_t row, HoldPass& pass)
{
    // Nearly always nothing pauses the row: then the lock the workers share is left alone.
    if (openQuestions_ == 0 && pass.tryPass())
        return !stop_;
    BoardHeld lock(board_.mutex);
    // An answer wakes the row; the end of a hold, like a stop, is looked for now and then.
    while (!stop_ && !(!questionOpenBefore(row, lock) && pass.tryPass()))
        board_.workers.wait_for(lock, board_.lookAgainEvery);
    return !stop_;
}

void ReportsInListOrder::begin(std::size_t row, [[maybe_unused]] const BoardHeld& held)
{
    assert(held.owns_lock());
    begun_[row] = true;
}

void ReportsInListOrder::finish(std::size_t row, RowOutcome outcome, [[maybe_unused]] const BoardHeld& held)
{
    assert(held.owns_lock());
    outcomes_[row] = std::move(outcome);
    if (++finished_ == outcomes_.size() || stop_)
        board_.reporter.notify_one();
}

bool ReportsInListOrder::questionOpenBefore(std::size_t row, [[maybe_unused]] const BoardHeld& held) const
{
    assert(held.owns_lock());
    return !asking_.empty() && *asking_.begin() < row;
}

void ReportsInListOrder::report(const RowReports& reports)
{
    std::vector<DoneRow> done;
    for (std::size_t row = 0; row < outcomes_.size();) {
        std::optional<std::size_t> stoppedAt;
        {
            // Rows done by now are taken under one lock: this thread is one more than the
            // workers, and a lock it holds when the system preempts it holds them all up.
            const std::lock_guard lock(board_.mutex);
            for (; row < outcomes_.size() && outcomes_[row] && done.size() < kMostReportedAtOnce; ++row)
                done.push_back({row, std::move(*outcomes_[row]), stop_});
            stoppedAt = stoppedAt_;
        }
        // Such a row asked nothing; it was started unless its file was gone or the run had stopped.
        for (DoneRow& finished : done) {
            const bool started = !finished.stopped && finished.outcome.kind != RowOutcome::Kind::Missing;
            if (started)
                reports.started(finished.row);
            reportFinished(reports, finished.row, std::move(finished.outcome), started, stoppedAt);
        }
        done.clear();
        if (row < outcomes_.size())
            reportWaited(reports, row++);
    }
}

// Reports a done row; started tells whether its start was reported already.
void ReportsInListOrder::reportFinished(const RowReports& reports, std::size_t row, RowOutcome outcome, bool started,
                                        std::optional<std::size_t> stoppedAt)
{
    // A run of one file after another takes no row after the one whose failure
    // stopped it; only a file already written here is reported as it is.
    if (stoppedAt && row > *stoppedAt && outcome.status != RowStatus::Changed)
        outcome = Abandoned();
    if (!started && outcome.kind == RowOutcome::Kind::Done)
        reports.started(row);
    reports.finished(row, outcome);
}

// Waits for a row that is not done yet: it may ask a question first, or never start.
void ReportsInListOrder::reportWaited(const RowReports& reports, std::size_t row)
{
    bool started = false;
    bool abandoned = false;
    BoardHeld lock(board_.mutex);
    const auto asked = [&] { return questions_.count(row) != 0 && answers_.count(row) == 0; };
    const auto ready = [&] { return outcomes_[row] || asked() || (stop_ && !begun_[row]); };
    for (;;) {
        while (!ready())
            board_.reporter.wait_for(lock, board_.lookAgainEvery);
        if (!outcomes_[row] && !asked())
            return;  // stopped before this row was begun; a later one may have been
        const bool missing = outcomes_[row] && outcomes_[row]->kind == RowOutcome::Kind::Missing;
        if (!started && !missing && !stop_) {
            started = true;
            lock.unlock();
            reports.started(row);
            lock.lock();
        }
        if (outcomes_[row])
            break;
        if (answerQuestion(reports, row, lock))
            abandoned = true;
    }
    RowOutcome outcome = std::move(*outcomes_[row]);
    const std::optional<std::size_t> stoppedAt = stoppedAt_;
    lock.unlock();
    if (abandoned)
        outcome = Abandoned();
    reportFinished(reports, row, std::move(outcome), started, stoppedAt);
}

bool ReportsInListOrder::answerQuestion(const RowReports& reports, std::size_t row, BoardHeld& lock)
{
    // No question is put while the run is held: its front end is asking whether to stop.
    while (hold_.held() && !stop_)
        board_.reporter.wait_for(lock, board_.lookAgainEvery);
    // Once the run stops, a later row's failure is not asked about: a run of one
    // file after another would not have started that row.
    const bool abandoned = stop_;
    Answer answer = Answer::Yes;
    if (!abandoned) {
        const FileFailure failure = questions_.at(row);
        lock.unlock();
        answer = reports.ask(row, failure);
        lock.lock();
    }
    if (answer == Answer::Yes && !stop_) {
        stop_ = true;
        stoppedAt_ = row;
    }
    answers_.insert_or_assign(row, answer);
    asking_.erase(row);
    openQuestions_ = asking_.size();
    board_.workers.notify_all();
    return abandoned;
}

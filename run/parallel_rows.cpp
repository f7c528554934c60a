#include "run/parallel_rows.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace {

// How long the reporting thread lets finished rows gather before it reports them: a
// wake-up for every small file would cost more than the file. Questions, a stop and the
// last row wake it at once.
constexpr auto kReportEvery = std::chrono::milliseconds(10);

// The state the workers and the reporting thread share, under one lock. Workers wait
// on one condition and the reporting thread on another, so that neither wakes the other
// for nothing.
class RowBoard {
public:
    RowBoard(std::size_t rows, std::atomic<bool>& stop) : outcomes_(rows), questions_(rows), answers_(rows),
                                                           named_(rows, false), stop_(stop) {}

    // The next row to work on, or none once every row is taken or the run stops.
    std::optional<std::size_t> takeRow()
    {
        std::unique_lock lock(mutex_);
        workers_.wait(lock, [&] { return asking_.empty() || stop_; });
        if (stop_ || next_ >= outcomes_.size())
            return std::nullopt;
        return next_++;
    }

    void waitNamingTurn(std::size_t row)
    {
        std::unique_lock lock(mutex_);
        workers_.wait(lock, [&] { return namingTurn_ == row; });
    }
    void reserve(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        reserved_.insert(path);
    }
    bool reserved(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        return reserved_.count(path) != 0;
    }
    // The row's naming is over, or it needs none: the turn moves on past every row done naming.
    void endNaming(std::size_t row)
    {
        std::lock_guard lock(mutex_);
        named_[row] = true;
        const std::size_t turn = namingTurn_;
        while (namingTurn_ < named_.size() && named_[namingTurn_])
            ++namingTurn_;
        if (namingTurn_ != turn)
            workers_.notify_all();
    }

    Answer ask(std::size_t row, const FileFailure& failure)
    {
        std::unique_lock lock(mutex_);
        questions_[row] = failure;
        asking_.insert(row);
        reporter_.notify_one();
        workers_.wait(lock, [&] { return answers_[row].has_value(); });
        return *answers_[row];
    }
    // Waits while an earlier row's question is open; false once the run stops.
    bool mayWrite(std::size_t row)
    {
        std::unique_lock lock(mutex_);
        workers_.wait(lock, [&] { return asking_.empty() || *asking_.begin() >= row; });
        return !stop_;
    }

    void finish(std::size_t row, RowOutcome outcome)
    {
        std::lock_guard lock(mutex_);
        outcomes_[row] = std::move(outcome);
        if (++finished_ == outcomes_.size() || stop_)
            reporter_.notify_one();
    }
    // A worker leaves: the run may be over.
    void leave()
    {
        std::lock_guard lock(mutex_);
        reporter_.notify_one();
        workers_.notify_all();
    }

    // Reports every row in order on the calling thread until the last taken row is done.
    void report(const RowReports& reports)
    {
        for (std::size_t row = 0; row < outcomes_.size(); ++row) {
            bool started = false;
            bool abandoned = false;
            std::unique_lock lock(mutex_);
            for (;;) {
                const auto ready = [&] {
                    return outcomes_[row] || (questions_[row] && !answers_[row]) || (stop_ && row >= next_);
                };
                while (!ready())
                    reporter_.wait_for(lock, kReportEvery);
                if (!outcomes_[row] && !(questions_[row] && !answers_[row]))
                    return;  // stopped before this row was taken
                const bool missing = outcomes_[row] && outcomes_[row]->kind == RowOutcome::Kind::Missing;
                if (!started && !missing && !stop_) {
                    started = true;
                    lock.unlock();
                    reports.started(row);
                    lock.lock();
                }
                if (outcomes_[row])
                    break;
                // Once the run stops, a later row's failure is not asked about: a run of one
                // file after another would not have started that row.
                Answer answer = Answer::Yes;
                if (stop_) {
                    abandoned = true;
                } else {
                    const FileFailure failure = *questions_[row];
                    lock.unlock();
                    answer = reports.ask(row, failure);
                    lock.lock();
                }
                if (answer == Answer::Yes && !stop_) {
                    stop_ = true;
                    stoppedAt_ = row;
                }
                answers_[row] = answer;
                asking_.erase(row);
                workers_.notify_all();
            }
            RowOutcome outcome = *outcomes_[row];
            // A run of one file after another takes no row after the one whose failure
            // stopped it; only a file already written here is reported as it is.
            const bool afterStop = stoppedAt_ && row > *stoppedAt_ && outcome.status != RowStatus::Changed;
            if (abandoned || afterStop)
                outcome = {RowOutcome::Kind::Abandoned};
            lock.unlock();
            if (!started && outcome.kind == RowOutcome::Kind::Done)
                reports.started(row);
            reports.finished(row, outcome);
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable workers_;   // naming turns, answers, questions closed
    std::condition_variable reporter_;  // questions asked, the last row done, workers leaving
    std::vector<std::optional<RowOutcome>> outcomes_;
    std::vector<std::optional<FileFailure>> questions_;
    std::vector<std::optional<Answer>> answers_;
    std::set<std::size_t> asking_;  // rows whose question waits for its answer
    std::vector<bool> named_;
    std::set<std::string> reserved_;
    std::size_t next_ = 0;
    std::size_t finished_ = 0;
    std::size_t namingTurn_ = 0;
    std::optional<std::size_t> stoppedAt_;  // the row whose failure question was answered Yes
    std::atomic<bool>& stop_;
};

class BoardGate final : public RowGate {
public:
    BoardGate(RowBoard& board, FileSystem& files, std::size_t row) : board_(board), files_(files), row_(row) {}
    ~BoardGate() override
    {
        if (!named_)
            board_.endNaming(row_);
    }

    // A row waits for the rows before it only once it asks after a name: one that
    // overwrites its original without a backup never does.
    NameTaken beginNaming() override
    {
        return [this](const std::string& path) {
            if (!turnTaken_) {
                board_.waitNamingTurn(row_);
                turnTaken_ = true;
            }
            return files_.fileExists(path) || board_.reserved(path);
        };
    }
    void reserve(const std::string& path) override { board_.reserve(path); }
    void endNaming() override
    {
        named_ = true;
        board_.endNaming(row_);
    }
    Answer ask(const FileFailure& failure) override { return board_.ask(row_, failure); }
    bool mayWrite() override { return board_.mayWrite(row_); }

private:
    RowBoard& board_;
    FileSystem& files_;
    std::size_t row_;
    bool named_ = false;
    bool turnTaken_ = false;
};

// Workers handle no events; they only see the stop flag.
class WorkerHost final : public WalkHost {
public:
    explicit WorkerHost(const std::atomic<bool>& stop) : stop_(stop) {}
    bool StopRequested() const override { return stop_; }
    void Yield() override {}

private:
    const std::atomic<bool>& stop_;
};

}  // namespace

void RunRowsInParallel(const RowContext& context, const std::vector<std::string>& paths, std::size_t jobs,
                       std::atomic<bool>& stop, const RowReports& reports)
{
    RowBoard board(paths.size(), stop);
    const auto work = [&] {
        WorkerHost host(stop);
        while (const std::optional<std::size_t> row = board.takeRow()) {
            RowOutcome outcome;
            {
                BoardGate gate(board, context.files, *row);
                try {
                    outcome = ProcessRow(context, paths[*row], host, gate);
                } catch (const std::exception& error) {
                    outcome = {RowOutcome::Kind::Done, RowStatus::Failed, error.what()};
                }
            }
            board.finish(*row, std::move(outcome));
        }
        board.leave();
    };
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < jobs; ++i)
        workers.emplace_back(work);
    board.report(reports);
    for (std::thread& worker : workers)
        worker.join();
}

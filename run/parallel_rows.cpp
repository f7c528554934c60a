#include "run/parallel_rows.h"

#include "run/name_turns.h"
#include "run/output_files.h"
#include "platform/paths.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>

namespace {

// How long the reporting thread lets finished rows gather before it reports them: a
// wake-up for every small file would cost more than the file. Questions, a stop and the
// last row wake it at once.
constexpr auto kReportEvery = std::chrono::milliseconds(10);

// The most rows a worker takes at once. Workers that take consecutive rows of one folder
// together rarely create and rename in the same folder at once, which the file system
// makes them take turns at; the cap keeps the rows reported in list order flowing.
constexpr std::size_t kMostRowsTakenAtOnce = 1024;

// How many rows one thread identifies at a time before workers may start them.
constexpr std::size_t kIdentifyAtOnce = 64;

// Rows a worker has taken and not yet started.
struct TakenRows {
    std::size_t next = 0;
    std::size_t end = 0;
};

// A file is the same through every name it has: its device and inode.
using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;
struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& identity) const
    {
        return std::hash<std::uint64_t>{}(identity.second) ^ (std::hash<std::uint64_t>{}(identity.first) << 1);
    }
};

// The state the workers and the reporting thread share, under one lock. Workers wait
// on one condition and the reporting thread on another, so that neither wakes the other
// for nothing.
class RowBoard {
public:
    // Rows are taken a folder's stretch at a time, up to mostAtOnce rows, by jobs workers.
    // Rows that name results or backups are entered into turns, with their families.
    RowBoard(const FileSystem& files, const SaveSettings& save, const std::vector<std::string>& paths,
             std::size_t mostAtOnce, std::size_t jobs, NameTurns* turns, std::atomic<bool>& stop, RunHold& hold)
        : files_(files), save_(save), paths_(paths), mostAtOnce_(mostAtOnce), turns_(turns), taken_(jobs),
          outcomes_(paths.size()), started_(paths.size(), false), sameFileBefore_(paths.size()),
          awaited_(paths.size(), false), stop_(stop), hold_(hold)
    {}

    // The worker's next row, or none once every row is taken or the run stops. A row starts
    // once the run is not held, no earlier row's question is open and the row before it that
    // names the same file (through a link, say) is done, so that it reads what that row wrote.
    std::optional<std::size_t> takeRow(std::size_t worker)
    {
        std::unique_lock lock(mutex_);
        TakenRows& taken = taken_[worker];
        if (stop_ || (taken.next == taken.end && !takeStretch(taken)))
            return std::nullopt;
        const std::size_t row = taken.next++;
        // A question pauses the rows after it; a row before it, taken already, still starts
        // (a run of one job would have done it first, and the report waits for it).
        const auto mayStart = [&] {
            if (hold_.held() || (!asking_.empty() && *asking_.begin() < row) || identified_ <= row)
                return false;
            const std::optional<std::size_t> before = sameFileBefore_[row];
            return !before || outcomes_[*before].has_value();
        };
        // A stop or the end of a hold comes without a wake-up, and the row waited for may then never start.
        while (!stop_ && !mayStart()) {
            // A row not yet identified is waited for by helping to identify.
            if (identified_ <= row && identifyNextBlock(lock))
                continue;
            workers_.wait_for(lock, kReportEvery);
        }
        if (stop_)
            return std::nullopt;
        started_[row] = true;
        return row;
    }

    // Finds which rows name one file, a block of rows at a time, ahead of the workers; the
    // workers take blocks too while they wait for their rows to be identified.
    void identifyRows()
    {
        std::unique_lock lock(mutex_);
        while (identifyNextBlock(lock)) {
        }
    }

    Answer ask(std::size_t row, const FileFailure& failure)
    {
        std::unique_lock lock(mutex_);
        questions_.insert_or_assign(row, failure);
        answers_.erase(row);  // a row may ask again: a failed backup, then a failed save
        asking_.insert(row);
        openQuestions_ = asking_.size();
        reporter_.notify_one();
        workers_.wait(lock, [&] { return answers_.count(row) != 0; });
        return answers_.at(row);
    }
    // Waits while the run is held or an earlier row's question is open, then lets the row
    // write through pass; false once the run stops.
    bool mayWrite(std::size_t row, HoldPass& pass)
    {
        // Nearly always nothing pauses the row: then the lock the workers share is left alone.
        if (openQuestions_ == 0 && pass.tryPass())
            return !stop_;
        std::unique_lock lock(mutex_);
        // An answer wakes the row; the end of a hold, like a stop, is looked for now and then.
        while (!stop_ && !((asking_.empty() || *asking_.begin() >= row) && pass.tryPass()))
            workers_.wait_for(lock, kReportEvery);
        return !stop_;
    }

    void finish(std::size_t row, RowOutcome outcome)
    {
        if (turns_)
            turns_->finished(row);
        std::lock_guard lock(mutex_);
        outcomes_[row] = std::move(outcome);
        if (awaited_[row])
            workers_.notify_all();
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

    // Reports every row in order on the calling thread until every started row is done.
    void report(const RowReports& reports)
    {
        std::vector<DoneRow> done;
        for (std::size_t row = 0; row < outcomes_.size();) {
            std::optional<std::size_t> stoppedAt;
            {
                // Rows done by now are taken under one lock: this thread is one more than the
                // workers, and a lock it holds when the system preempts it holds them all up.
                std::lock_guard lock(mutex_);
                for (; row < outcomes_.size() && outcomes_[row] && done.size() < kMostRowsTakenAtOnce; ++row)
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

private:
    // A row done before the reporter reached it, reported as it was found.
    struct DoneRow {
        std::size_t row;
        RowOutcome outcome;
        bool stopped;  // the run had stopped when the row was taken
    };

    // Reports a done row; started tells whether its start was reported already.
    static void reportFinished(const RowReports& reports, std::size_t row, RowOutcome outcome, bool started,
                               std::optional<std::size_t> stoppedAt)
    {
        // A run of one file after another takes no row after the one whose failure
        // stopped it; only a file already written here is reported as it is.
        if (stoppedAt && row > *stoppedAt && outcome.status != RowStatus::Changed)
            outcome = RowOutcome::ended(RowOutcome::Kind::Abandoned);
        if (!started && outcome.kind == RowOutcome::Kind::Done)
            reports.started(row);
        reports.finished(row, outcome);
    }

    // Waits for a row that is not done yet: it may ask a question first, or never start.
    void reportWaited(const RowReports& reports, std::size_t row)
    {
        bool started = false;
        bool abandoned = false;
        std::unique_lock lock(mutex_);
        const auto asked = [&] { return questions_.count(row) != 0 && answers_.count(row) == 0; };
        const auto ready = [&] { return outcomes_[row] || asked() || (stop_ && !started_[row]); };
        for (;;) {
            while (!ready())
                reporter_.wait_for(lock, kReportEvery);
            if (!outcomes_[row] && !asked())
                return;  // stopped before this row was started; a later one may have been
            const bool missing = outcomes_[row] && outcomes_[row]->kind == RowOutcome::Kind::Missing;
            if (!started && !missing && !stop_) {
                started = true;
                lock.unlock();
                reports.started(row);
                lock.lock();
            }
            if (outcomes_[row])
                break;
            // No question is put while the run is held: its front end is asking whether to stop.
            while (hold_.held() && !stop_)
                reporter_.wait_for(lock, kReportEvery);
            // Once the run stops, a later row's failure is not asked about: a run of one
            // file after another would not have started that row.
            Answer answer = Answer::Yes;
            if (stop_) {
                abandoned = true;
            } else {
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
            workers_.notify_all();
        }
        RowOutcome outcome = std::move(*outcomes_[row]);
        const std::optional<std::size_t> stoppedAt = stoppedAt_;
        lock.unlock();
        if (abandoned)
            outcome = RowOutcome::ended(RowOutcome::Kind::Abandoned);
        reportFinished(reports, row, std::move(outcome), started, stoppedAt);
    }

    // The next rows of one folder, up to mostAtOnce_, into taken; false once none are left.
    // Under the lock.
    bool takeStretch(TakenRows& taken)
    {
        if (next_ < paths_.size()) {
            // A whole folder to one worker: workers in one folder take turns at its creates
            // and renames, which the file system makes them do one at a time.
            taken = {next_, next_ + 1};
            if (mostAtOnce_ > 1) {
                const std::string folder = FolderPartOf(paths_[next_]);
                while (taken.end < paths_.size() && taken.end - taken.next < mostAtOnce_ &&
                       FolderPartOf(paths_[taken.end]) == folder)
                    ++taken.end;
            }
            next_ = taken.end;
            return true;
        }
        // Every row is taken: the worker with most rows still to start hands on the later half
        // of them (a last one too, as it is busy with another), so that the workers end together.
        TakenRows& longest = *std::max_element(taken_.begin(), taken_.end(), [](const TakenRows& a, const TakenRows& b) {
            return a.end - a.next < b.end - b.next;
        });
        const std::size_t left = longest.end - longest.next;
        if (left == 0)
            return false;
        taken = {longest.next + left / 2, longest.end};
        longest.end = taken.next;
        return true;
    }

    // Claims the next block of rows still to identify, looks at their files without the lock
    // and publishes what it found; false when every block is claimed or the run stops.
    bool identifyNextBlock(std::unique_lock<std::mutex>& lock)
    {
        const std::size_t first = nextToIdentify_;
        if (first >= paths_.size() || stop_)
            return false;
        const std::size_t end = std::min(paths_.size(), first + kIdentifyAtOnce);
        nextToIdentify_ = end;
        lock.unlock();
        IdentifiedBlock found;
        found.identities.resize(end - first);
        for (std::size_t row = first; row < end; ++row)
            if (const std::optional<FileStamp> stamp = files_.stampOf(paths_[row]))
                found.identities[row - first] = FileIdentity{stamp->device, stamp->inode};
        if (turns_)
            for (std::size_t row = first; row < end; ++row)
                found.families.push_back(std::hash<std::string>{}(OutputNameFamily(save_, paths_[row])));
        lock.lock();
        identifiedBlocks_.emplace(first, std::move(found));
        // Blocks are entered in list order, so that each row learns of the last row before it.
        const std::size_t before = identified_;
        for (auto block = identifiedBlocks_.begin();
             block != identifiedBlocks_.end() && block->first == identified_;
             block = identifiedBlocks_.erase(block)) {
            const IdentifiedBlock& rows = block->second;
            for (std::size_t i = 0; i < rows.identities.size(); ++i) {
                const std::size_t row = identified_ + i;
                if (turns_)
                    turns_->enter(row, rows.families[i]);
                if (!rows.identities[i])
                    continue;
                const auto [last, added] = lastRowOf_.try_emplace(*rows.identities[i], row);
                if (!added) {
                    sameFileBefore_[row] = last->second;
                    awaited_[last->second] = true;
                    last->second = row;
                }
            }
            identified_ += rows.identities.size();
        }
        if (identified_ != before)
            workers_.notify_all();
        return true;
    }

    // A block of rows as one thread identified them, until the rows before it are entered.
    struct IdentifiedBlock {
        std::vector<std::optional<FileIdentity>> identities;
        std::vector<std::uint64_t> families;  // of the rows' output names, when they take turns
    };

    const FileSystem& files_;
    const SaveSettings& save_;
    const std::vector<std::string>& paths_;
    const std::size_t mostAtOnce_;
    NameTurns* const turns_;
    std::vector<TakenRows> taken_;  // each worker's rows taken and not yet started
    std::mutex mutex_;
    std::condition_variable workers_;   // naming turns, answers, questions closed
    std::condition_variable reporter_;  // questions asked, the last row done, workers leaving
    std::vector<std::optional<RowOutcome>> outcomes_;
    // Few rows ask: kept by row, they add nothing to a long list's board.
    std::map<std::size_t, FileFailure> questions_;
    std::map<std::size_t, Answer> answers_;
    std::vector<bool> started_;
    std::vector<std::optional<std::size_t>> sameFileBefore_;  // the last row before naming the same file
    std::vector<bool> awaited_;                                // a later row names the same file
    std::size_t identified_ = 0;                               // rows whose sameFileBefore_ is known
    std::size_t nextToIdentify_ = 0;                           // the first row of the next block to claim
    std::map<std::size_t, IdentifiedBlock> identifiedBlocks_;  // by first row, not yet entered
    std::unordered_map<FileIdentity, std::size_t, FileIdentityHash> lastRowOf_;      // the last row entered naming each file
    std::set<std::size_t> asking_;  // rows whose question waits for its answer
    std::atomic<std::size_t> openQuestions_ = 0;  // asking_.size(), read without the lock
    std::size_t next_ = 0;
    std::size_t finished_ = 0;
    std::optional<std::size_t> stoppedAt_;  // the row whose failure question was answered Yes
    std::atomic<bool>& stop_;
    RunHold& hold_;
};

class BoardGate final : public RowGate {
public:
    BoardGate(RowBoard& board, NameTurns* turns, FileSystem& files, RunHold& hold, std::size_t row)
        : board_(board), turns_(turns), files_(files), pass_(hold), row_(row)
    {
    }
    ~BoardGate() override
    {
        if (turns_ && !named_)
            turns_->named(row_);
    }

    // A row that overwrites its original without a backup names nothing and never waits.
    NameTaken beginNaming() override
    {
        if (turns_)
            turns_->waitForFamily(row_);
        return [this](const std::string& path) {
            if (!turns_)
                return files_.fileExists(path);
            // A long name's conflict names may be cut short into another family's names.
            if (!everyEarlierRowNamed_ && FileNameOf(path).size() > kNameFamilyBytes) {
                turns_->waitForEveryRow(row_);
                everyEarlierRowNamed_ = true;
            }
            // An earlier row may yet fail to write the name: it is then free, as a run of
            // one file after another finds it.
            const std::optional<std::size_t> writer = turns_->reservedBy(path);
            if (writer && !turns_->waitUntilFinished(*writer))
                return true;
            return files_.fileExists(path);
        };
    }
    void reserve(const std::string& path) override
    {
        if (turns_)
            turns_->reserve(row_, path);
    }
    void endNaming() override
    {
        named_ = true;
        if (turns_)
            turns_->named(row_);
    }
    Answer ask(const FileFailure& failure) override
    {
        pass_.leave();  // a row waiting for its answer writes nothing
        return board_.ask(row_, failure);
    }
    bool mayWrite() override { return board_.mayWrite(row_, pass_); }

private:
    RowBoard& board_;
    NameTurns* const turns_;
    FileSystem& files_;
    HoldPass pass_;
    std::size_t row_;
    bool named_ = false;
    bool everyEarlierRowNamed_ = false;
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

// Whether rows name results or backups, which they do in list order.
bool NamesInTurns(const RowContext& context)
{
    const SaveSettings& save = context.task.save;
    return context.options.writes == RunWrites::Files && !(save.OverwriteOriginal && !save.MakeBackup);
}

// Results that may replace one another are written in list order; other names only need
// to be given in it.
NameTurns::Pass TurnPassesWhen(const SaveSettings& save)
{
    return save.OverwriteOriginal || save.RenameConflict ? NameTurns::Pass::Named : NameTurns::Pass::Finished;
}

// A row that hands on its bytes keeps them until reported: such rows are taken one by one.
std::size_t RowsTakenAtOnce(const RowContext& context)
{
    return context.options.captures == ChangeCapture::Bytes ? 1 : kMostRowsTakenAtOnce;
}

}  // namespace

void RunRowsInParallel(const RowContext& context, const std::vector<std::string>& paths, std::size_t jobs,
                       std::atomic<bool>& stop, RunHold& hold, const RowReports& reports)
{
    std::optional<NameTurns> turns;
    if (NamesInTurns(context))
        turns.emplace(paths.size(), TurnPassesWhen(context.task.save), stop);
    NameTurns* const turnsIfAny = turns ? &*turns : nullptr;
    RowBoard board(context.files, context.task.save, paths, RowsTakenAtOnce(context), jobs, turnsIfAny, stop, hold);
    const auto work = [&](std::size_t worker) {
        WorkerHost host(stop);
        while (const std::optional<std::size_t> row = board.takeRow(worker)) {
            RowOutcome outcome;
            {
                BoardGate gate(board, turnsIfAny, context.files, hold, *row);
                try {
                    outcome = ProcessRow(context, *row, paths[*row], host, gate);
                } catch (const std::exception& error) {
                    outcome = RowOutcome::done(RowStatus::Failed, error.what());
                }
            }
            board.finish(*row, std::move(outcome));
        }
        board.leave();
    };
    std::vector<std::thread> workers;
    for (std::size_t worker = 0; worker < jobs; ++worker)
        workers.emplace_back(work, worker);
    board.identifyRows();
    board.report(reports);
    for (std::thread& worker : workers)
        worker.join();
}

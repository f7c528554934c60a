#include "run/parallel_rows.h"

#include "run/name_turns.h"
#include "run/row_board_lock.h"
#include "run/row_schedule.h"
#include "platform/paths.h"

#include <exception>
#include <optional>
#include <thread>
#include <utility>

namespace {

class BoardGate final : public RowGate {
public:
    BoardGate(ReportsInListOrder& reports, NameTurns* turns, FileSystem& files, RunHold& hold, std::size_t row)
        : reports_(reports), turns_(turns), files_(files), pass_(hold), row_(row)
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
        return reports_.ask(row_, failure);
    }
    bool mayWrite() override { return reports_.mayWrite(row_, pass_); }

private:
    ReportsInListOrder& reports_;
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
RowSchedule::Limits ScheduleLimits(const RowContext& context)
{
    RowSchedule::Limits limits;
    if (context.options.captures == ChangeCapture::Bytes)
        limits.mostTakenAtOnce = 1;
    return limits;
}

}  // namespace

void RunRowsInParallel(const RowContext& context, const std::vector<std::string>& paths, std::size_t jobs,
                       std::atomic<bool>& stop, RunHold& hold, const RowReports& reports)
{
    std::optional<NameTurns> turns;
    if (NamesInTurns(context))
        turns.emplace(paths.size(), TurnPassesWhen(context.task.save), stop);
    NameTurns* const turnsIfAny = turns ? &*turns : nullptr;
    RowBoardLock board;
    ReportsInListOrder inOrder(paths.size(), board, stop, hold);
    RowSchedule schedule(context.files, context.task.save, paths, jobs, ScheduleLimits(context), turnsIfAny, inOrder,
                         board, stop, hold);
    const auto work = [&](std::size_t worker) {
        WorkerHost host(stop);
        while (const std::optional<std::size_t> row = schedule.takeRow(worker)) {
            RowOutcome outcome;
            {
                BoardGate gate(inOrder, turnsIfAny, context.files, hold, *row);
                try {
                    outcome = ProcessRow(context, *row, paths[*row], host, gate);
                } catch (const std::exception& error) {
                    outcome = RowOutcome::done(RowStatus::Failed, error.what());
                }
            }
            schedule.finish(*row, std::move(outcome));
        }
        schedule.leave();
    };
    std::vector<std::thread> workers;
    for (std::size_t worker = 0; worker < jobs; ++worker)
        workers.emplace_back(work, worker);
    schedule.identifyRows();
    inOrder.report(reports);
    for (std::thread& worker : workers)
        worker.join();
}

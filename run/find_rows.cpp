#include "run/find_rows.h"

#include "core/task_finds.h"
#include "run/found_lines_spool.h"
#include "run/messages.h"
#include "run/reports_in_list_order.h"
#include "run/row_board_lock.h"
#include "run/row_job.h"
#include "run/row_schedule.h"
#include "run/run_hold.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <variant>

namespace {

// A find's workers handle no events; they only see the stop flag.
class StopHost final : public WalkHost {
public:
    explicit StopHost(const std::atomic<bool>& stop) : stop_(stop) {}
    bool StopRequested() const override { return stop_; }
    void Yield() override {}

private:
    const std::atomic<bool>& stop_;
};

using FoundHandler = std::function<void(const FoundLine&)>;

FileFound Failed(std::string reason) { return {FileFound::Kind::Failed, 0, 0, std::move(reason)}; }

FileFound SearchFile(FileSystem& files, const std::string& path, const EditTask& task, const DocumentFind& find,
                     WalkHost& host, const FoundHandler& found)
{
    Document document;
    std::string reason;
    switch (LoadText(files, path, document, reason, task.save.Encoding)) {
    case LoadResult::Failed:
        if (!files.fileExists(path))
            return {FileFound::Kind::Missing, 0, 0, kNoSuchFileReason};
        return Failed(CannotBeReadText(reason));
    case LoadResult::Refused: return Failed(reason);
    case LoadResult::Binary: return {FileFound::Kind::Skipped, 0, 0, kBinaryFileReason};
    case LoadResult::Text: break;
    }
    const DocumentFind::Outcome outcome = find.findAll(document.buffer, host, found);
    const auto kind = outcome.failure.empty() ? FileFound::Kind::Searched : FileFound::Kind::Failed;
    return {kind, outcome.matches, outcome.lines, outcome.failure};
}

// A file that fails its own way fails alone; the find goes on.
FileFound FindInFile(FileSystem& files, const std::string& path, const EditTask& task, const DocumentFind& find,
                     WalkHost& host, const FoundHandler& found)
{
    try {
        return SearchFile(files, path, task, find, host, found);
    } catch (const std::bad_alloc&) {
        return Failed(std::strerror(ENOMEM));
    } catch (const std::exception& error) {
        return Failed(error.what());
    }
}

struct CheckedRows {
    std::vector<std::size_t> rows;  // their places in the list
    std::vector<std::string> paths;
};

CheckedRows CheckedRowsOf(const FileList& list)
{
    CheckedRows checked;
    for (std::size_t row = 0; row < list.size(); ++row) {
        if (list.row(row).Checked) {
            checked.rows.push_back(row);
            checked.paths.push_back(list.row(row).Path);
        }
    }
    return checked;
}

// Tells a row found on a worker: what became of its file, and the lines found in it, if any.
using ToldRow = std::function<void(std::size_t index, FileFound found, const FoundLinesSpool* lines)>;

// Rows found on workers, each row's lines kept until every row before it is told.
void FindInParallel(FileSystem& files, const CheckedRows& checked, const EditTask& task, const DocumentFind& find,
                    std::size_t jobs, std::atomic<bool>& stop, const ToldRow& told)
{
    const std::vector<std::string>& paths = checked.paths;
    std::vector<FileFound> results(paths.size());
    std::vector<std::unique_ptr<FoundLinesSpool>> spools(paths.size());
    RunHold hold;
    RowBoardLock board;
    ReportsInListOrder inOrder(paths.size(), board, stop, hold);
    RowSchedule::Limits limits;
    limits.sameFileRows = RowSchedule::SameFileRows::Independent;  // a find writes nothing
    RowSchedule schedule(files, task.save, paths, jobs, limits, nullptr, inOrder, board, stop, hold);
    const auto work = [&](std::size_t worker) {
        StopHost host(stop);
        while (const std::optional<std::size_t> row = schedule.takeRow(worker)) {
            std::unique_ptr<FoundLinesSpool> spool;
            // Handed over under the board's lock in finish, read by the reporter after it.
            results[*row] = FindInFile(files, paths[*row], task, find, host, [&](const FoundLine& line) {
                if (!spool)
                    spool = std::make_unique<FoundLinesSpool>();
                spool->add(line);
            });
            spools[*row] = std::move(spool);
            schedule.finish(*row, RowOutcome::done(RowStatus::Unchanged));
        }
        schedule.leave();
    };
    std::vector<std::thread> workers;
    for (std::size_t worker = 0; worker < jobs; ++worker)
        workers.emplace_back(work, worker);
    schedule.identifyRows();
    inOrder.report({[](std::size_t) {}, [](std::size_t, const FileFailure&) { return Answer::No; },
                    [&](std::size_t index, const RowOutcome& outcome) {
                        if (outcome.kind == RowOutcome::Kind::Abandoned)
                            return;
                        told(index, std::move(results[index]), spools[index].get());
                        spools[index].reset();
                    }});
    for (std::thread& worker : workers)
        worker.join();
}

}  // namespace

FindOutcome FindInList(FileSystem& files, const FileList& list, const EditTask& task, FindSink& sink,
                       std::size_t jobs, std::atomic<bool>& stop)
{
    FindOutcome outcome;
    if (list.empty()) {
        outcome.refusals.emplace_back(RefusalText(Refusal::NoFiles));
        return outcome;
    }
    auto compiled = CompileTaskFinds(task);
    if (const auto* error = std::get_if<FindBoxError>(&compiled)) {
        outcome.refusals.push_back(RefusalNoticeText({Refusal::InvalidPattern, *error}));
        return outcome;
    }
    const CompiledTaskFinds& finds = std::get<CompiledTaskFinds>(compiled);
    const std::optional<DocumentFind> find = DocumentFind::ForTask(task, finds);
    if (!find) {
        outcome.refusals.emplace_back(kNoFindTextReason);
        return outcome;
    }
    // A folder's handle is opened once for its files, not once a file.
    const std::shared_ptr<void> foldersOpen = files.keepFoldersOpen();
    const CheckedRows checked = CheckedRowsOf(list);
    std::size_t taken = 0;
    const auto fileDone = [&](std::size_t index, const FileFound& found) {
        outcome.matches += found.matches;
        outcome.filesWithMatches += found.matches > 0 ? 1 : 0;
        outcome.filesFailed += found.kind == FileFound::Kind::Failed || found.kind == FileFound::Kind::Missing;
        sink.fileSearched(checked.rows[index], checked.paths[index], found);
        sink.progress(++taken);
    };
    jobs = std::min(jobs, checked.paths.size());
    if (jobs <= 1) {
        StopHost host(stop);
        for (std::size_t index = 0; index < checked.paths.size() && !stop; ++index) {
            const std::string& path = checked.paths[index];
            fileDone(index, FindInFile(files, path, task, *find, host,
                                       [&](const FoundLine& line) { sink.lineFound(path, line); }));
        }
    } else {
        FindInParallel(files, checked, task, *find, jobs, stop,
                       [&](std::size_t index, FileFound found, const FoundLinesSpool* spool) {
                           if (spool && !spool->replay([&](const FoundLine& line) {
                                   sink.lineFound(checked.paths[index], line);
                               }) && found.kind == FileFound::Kind::Searched) {
                               found.kind = FileFound::Kind::Failed;
                               found.reason = "the matches could not be kept in a temporary file";
                           }
                           fileDone(index, found);
                       });
    }
    outcome.stopped = stop;
    return outcome;
}

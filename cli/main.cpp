#include "cli/arguments.h"
#include "cli/cli_sink.h"
#include "cli/find_printer.h"
#include "cli/diff_sink.h"
#include "cli/undo_command.h"
#include "cli/file_list_builder.h"
#include "cli/input_file.h"
#include "taskfile/task_json.h"
#include "cli/usage_error.h"
#include "taskfile/task_file_error.h"
#include "platform/app_data.h"
#include "platform/command_line.h"
#include "platform/local_file_system.h"
#include "platform/short_date.h"
#include "platform/stop_signals.h"
#include "run/forwarding_sink.h"
#include "run/find_rows.h"
#include "run/run_driver.h"
#include "records/run_record.h"
#include "run/run_report.h"
#include "run/status_keeping_sink.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <thread>
#include <algorithm>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define STDOUT_FILENO 1
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

namespace {

// A refusal (bad usage, a refused scan, a refused run) exits with 2; a run that stopped or had
// failures, or another runtime error such as an unwritable report, exits with 1.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;

// Notes every failure put to the answer: a backup or a save that failed fails the command,
// whether the run went on past it or not.
class FailureNotingSink final : public ForwardingSink {
public:
    using ForwardingSink::ForwardingSink;
    Answer ask(const FileFailure& failure) override
    {
        failed_ = true;
        return ForwardingSink::ask(failure);
    }
    bool failed() const { return failed_; }

private:
    std::atomic<bool> failed_ = false;  // a worker may ask
};

void WriteReport(FileSystem& files, const std::string& reportFile, const std::string& taskText,
                 const ReportingSink& seen, const FileList& list, const RunOutcome& outcome, bool dryRun)
{
    // With exceptions turned off, bad JSON would give a discarded value instead of a throw; this
    // same text has already passed ReadTaskJson.
    const nlohmann::json task = nlohmann::json::parse(taskText, nullptr, false);
    const nlohmann::json report = RunReportJson(task, seen.data(), list, outcome.summary, dryRun);
    if (const IoStatus written = files.replaceFile(reportFile, report.dump(2) + '\n'); !written)
        throw std::runtime_error("cannot write the report " + reportFile + ": " + written.reason);
}

// A find's exit codes are rg's and grep's.
constexpr int kExitFound = 0;
constexpr int kExitNoneFound = 1;
constexpr int kExitFindError = 2;

std::size_t JobsOf(const CommandLine& line)
{
    return line.jobs != 0 ? line.jobs : std::max(1u, std::thread::hardware_concurrency());
}

int Find(FileSystem& files, const CommandLine& line, const FileList& list, const EditTask& task, bool listFailed)
{
    std::atomic<bool> stop = false;
    const StopSignals signals([](void* flag) { static_cast<std::atomic<bool>*>(flag)->store(true); }, &stop);
    const bool coloured = line.colour == ColourChoice::Always ||
                          (line.colour == ColourChoice::Auto && isatty(STDOUT_FILENO) != 0 &&
                           std::getenv("NO_COLOR") == nullptr);
    FindPrinter printer(std::cout, std::cerr, *line.find, coloured);
    const FindOutcome outcome = FindInList(files, list, task, printer, JobsOf(line), stop);
    std::cout.flush();
    for (const std::string& refusal : outcome.refusals)
        std::cerr << refusal << '\n';
    if (!outcome.refusals.empty() || outcome.stopped || outcome.filesFailed > 0 || listFailed)
        return kExitFindError;
    return outcome.matches > 0 ? kExitFound : kExitNoneFound;
}

int Run(const CommandLine& line)
{
    LocalFileSystem files;
    FileList list;
    for (const ListStep& step : line.steps)
        if (step.kind == ListStep::Kind::AddList && step.value == "-" && line.taskFile == "-")
            throw UsageError("standard input can be read once: --task - and --list - cannot both use it");
    const BuiltList built = BuildFileList(line.steps, list, files);

    const std::string appDataFolder = PrepareAppDataFolder(files, UserDataLocation());
    const std::string taskText = ReadInputFile(files, line.taskFile, "task file");
    EditTask task = ReadTaskJson(taskText, BackupsFolderOf(appDataFolder));
    if (line.encoding)
        task.save.Encoding = *line.encoding;
    for (const std::string& summary : built.scanSummaries)
        std::cerr << summary << '\n';
    PrintScanProblems(std::cerr, built.problems);
    // A path that gave no row fails the command as a file that could not be read does.
    const int done = built.problems.empty() ? kExitDone : kExitFailed;
    if (line.find)
        return Find(files, line, list, task, !built.problems.empty());

    // With --diff standard output holds the diff alone.
    std::ostream& statusOut = line.diff ? std::cerr : std::cout;
    CliSink cliSink(statusOut, std::cerr, line.stopOnFailure ? Answer::Yes : Answer::No, isatty(STDERR_FILENO) != 0);
    DiffSink diffSink(cliSink, std::cout);
    RunSink& printing = line.diff ? static_cast<RunSink&>(diffSink) : cliSink;
    StatusKeepingSink statuses(printing, list);  // the status lines and the report read them
    ReportingSink reporting(statuses);
    FailureNotingSink sink(reporting);
    RunDriver driver(files, sink, TodayShortDate);
    RunRecordFolder records(files, RunsFolderOf(appDataFolder));
    if (!appDataFolder.empty() && !line.noRecord)
        driver.setRecorder(&records);
    driver.setJobs(JobsOf(line));
    if (line.preview) {
        const PreviewOutcome outcome = driver.preview(list, built.firstSelected, task);
        return outcome.refused ? kExitRefused : outcome.failed || sink.failed() ? kExitFailed : done;
    }
    const StopSignals signals([](void* running) { static_cast<RunDriver*>(running)->requestStop(); }, &driver);
    const RunOptions options{line.dryRun ? RunWrites::Nothing : RunWrites::Files,
                             line.diff                  ? ChangeCapture::UnifiedDiff
                             : !line.reportFile.empty() ? ChangeCapture::EditCounts
                                                        : ChangeCapture::None};
    const RunOutcome outcome = driver.run(list, task, options);
    if (outcome.refused)
        return kExitRefused;
    PrintStatusLines(statusOut, list, outcome.summary);
    if (!line.reportFile.empty())
        WriteReport(files, line.reportFile, taskText, reporting, list, outcome, line.dryRun);
    return outcome.stopped || outcome.failed || sink.failed() || signals.caught() ? kExitFailed : done;
}

}  // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    UseBinaryStandardStreams();
    try {
        const CommandLine line = ParseCommandLine(ProgramArguments(argc, argv));
        if (line.help) {
            std::cout << kUsageText;
            return kExitDone;
        }
        if (line.version) {
            std::cout << "quenbrook-cli 2.3\n";
            return kExitDone;
        }
        RefuseOptionsThatClash(line);
        if (!line.undoRecord.empty()) {
            LocalFileSystem files;
            return UndoCommand(files, line.undoRecord, RunsFolderOf(PrepareAppDataFolder(files, UserDataLocation())),
                               std::cout, std::cerr);
        }
        return Run(line);
    } catch (const UsageError& error) {
        std::cerr << "quenbrook-cli: " << error.what() << '\n';
        return kExitRefused;
    } catch (const TaskFileError& error) {
        std::cerr << "quenbrook-cli: " << error.what() << '\n';
        return kExitRefused;
    } catch (const ScanRefused& refusal) {
        std::cerr << refusal.what() << '\n';
        return kExitRefused;
    } catch (const std::runtime_error& failure) {
        std::cerr << "quenbrook-cli: " << failure.what() << '\n';
        return kExitFailed;
    }
}

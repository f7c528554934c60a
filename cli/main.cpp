#include "cli/arguments.h"
#include "cli/cli_sink.h"
#include "cli/file_list_builder.h"
#include "cli/input_file.h"
#include "cli/task_json.h"
#include "cli/usage_error.h"
#include "platform/app_data.h"
#include "platform/command_line.h"
#include "platform/local_file_system.h"
#include "platform/short_date.h"
#include "run/run_driver.h"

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
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitRefused = 2;

void PrintRows(const FileList& list, const RunSummary& summary)
{
    for (const FileEntry& row : list.rows())
        std::cout << StatusText(row.Status) << '\t' << row.Path << '\n';
    std::cout << SummaryText(summary) << '\n';
}

int Run(const CommandLine& line)
{
    LocalFileSystem files;
    FileList list;
    for (const ListStep& step : line.steps)
        if (step.kind == ListStep::Kind::AddList && step.value == "-" && line.taskFile == "-")
            throw UsageError("standard input can be read once: --task - and --list - cannot both use it");
    const std::optional<std::size_t> firstSelected = BuildFileList(line.steps, list, files);

    const std::string appDataFolder = PrepareAppDataFolder(files, UserDataLocation());
    const EditTask task =
        ReadTaskJson(ReadInputFile(files, line.taskFile, "task file"), appDataFolder.empty() ? "" : appDataFolder + "Backups");

    CliSink sink(std::cout, std::cerr, line.stopOnFailure ? Answer::Yes : Answer::No, isatty(STDERR_FILENO) != 0);
    RunDriver driver(files, sink, TodayShortDate);
    driver.setJobs(line.jobs != 0 ? line.jobs : std::max(1u, std::thread::hardware_concurrency()));
    if (line.preview) {
        const PreviewOutcome outcome = driver.preview(list, firstSelected, task);
        return outcome.refused ? kExitRefused : outcome.failed ? kExitFailed : kExitDone;
    }
    const RunOutcome outcome = driver.run(list, task);
    if (outcome.refused)
        return kExitRefused;
    PrintRows(list, outcome.summary);
    return outcome.stopped || outcome.failed ? kExitFailed : kExitDone;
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
        if (!line.hasTask)
            throw UsageError("--task FILE is required (see --help)");
        return Run(line);
    } catch (const UsageError& error) {
        std::cerr << "quenbrook-cli: " << error.what() << '\n';
        return kExitRefused;
    } catch (const ScanRefused& refusal) {
        std::cerr << refusal.what() << '\n';
        return kExitRefused;
    }
}

#pragma once

#include "cli/find_form.h"
#include "core/encoding_choice.h"
#include "filelist/folder_scan.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One step that builds the file list, acted on in command-line order.
struct ListStep {
    enum class Kind { AddPath, AddList, ScanFolder, Uncheck, Select } kind;
    std::string value;
    FolderScanSettings scan;  // the folder-scan options in force where a --folder stands
};

struct CommandLine {
    bool help = false;
    bool version = false;
    bool preview = false;
    bool dryRun = false;
    bool noRecord = false;        // run without a run record
    bool diff = false;            // a unified diff on standard output; statuses go to standard error
    std::string reportFile;       // empty: no report
    std::string undoRecord;       // a run record, or "last"; empty: no undo
    bool stopOnFailure = true;
    bool hasTask = false;
    std::size_t jobs = 0;  // 0: as many as the machine has cores
    std::optional<EncodingChoice> encoding;  // in place of the task's "Encoding"
    std::optional<FindForm> find;  // list the task's matches instead of running it
    ColourChoice colour = ColourChoice::Auto;
    std::string taskFile;  // "-" is standard input
    std::vector<ListStep> steps;
};

// Throws UsageError on an unknown option, a missing value or a bad number.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Throws UsageError when the options of a line that asks for neither help nor the
// version cannot go together: an undo with anything of a run, a run without a task,
// a preview with what only a run gives, a find with what only a run or a preview gives.
void RefuseOptionsThatClash(const CommandLine& line);

extern const char* const kUsageText;

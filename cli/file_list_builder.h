#pragma once

#include "cli/arguments.h"
#include "filelist/file_list.h"
#include "filelist/scan_problem.h"
#include "platform/file_system.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A folder scan that refused to start: its message is printed and nothing runs.
class ScanRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BuiltList {
    std::optional<std::size_t> firstSelected;  // the first row in list order that a --select named
    // Paths that gave no row: folders the scans could not read, and names (given or
    // found) that are no regular file. A run still runs over the rows there are.
    std::vector<ScanProblem> problems;
    // "DIR: 3,120 added; left out: ..." for each --folder whose exclusions left something out.
    std::vector<std::string> scanSummaries;
};

// Acts on the list-building steps in command-line order. Throws UsageError for a
// list file that cannot be read or a path that no row has, ScanRefused for a
// folder scan that refuses.
BuiltList BuildFileList(const std::vector<ListStep>& steps, FileList& list, FileSystem& files);

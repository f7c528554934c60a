#pragma once

#include "cli/arguments.h"
#include "filelist/file_list.h"
#include "platform/file_system.h"

#include <stdexcept>
#include <vector>

// A folder scan that refused to start: its message is printed and nothing runs.
class ScanRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Acts on the list-building steps in command-line order. Throws UsageError for a
// list file that cannot be read or a path that no row has, ScanRefused for a
// folder scan that refuses.
void BuildFileList(const std::vector<ListStep>& steps, FileList& list, FileSystem& files);

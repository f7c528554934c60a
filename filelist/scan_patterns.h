#pragma once

#include "filelist/ignore_rules.h"

#include <string>
#include <string_view>
#include <vector>

// The globs of a typed list: split at ";", blanks around each dropped, empty ones skipped.
std::vector<std::string> SplitPatternList(std::string_view typed);

// The scan's include and exclude lists. A glob without "/" meets the entry's name, one with
// "/" its path below the scanned folder; a final "/" makes it meet folders only, and "!"
// takes back what an earlier glob of the same list matched. An excluded folder is not
// entered; include globs choose files, "src/" every file below a folder named src, and
// an include list of "!" globs alone chooses every file but those.
// Letter case counts where the file system's does.
class ScanPatterns {
public:
    ScanPatterns() = default;
    ScanPatterns(std::string_view include, std::string_view exclude);

    // path: "/"-separated below the scanned folder; name: its last segment.
    bool excludes(std::string_view path, std::string_view name, bool isFolder) const;
    bool includesFile(std::string_view path, std::string_view name) const;

private:
    IgnoreRules include_;
    bool includeChooses_ = false;  // the include list holds a glob without "!"
    IgnoreRules exclude_;
};

#pragma once

#include "filelist/folder_scan.h"
#include "platform/file_system.h"

#include <optional>
#include <string>
#include <string_view>

// Why a folder scan does not start.
enum class ScanRefusal { NoValidFolder, NoExtension };
std::string_view ScanRefusalText(ScanRefusal refusal);

// A scan as Load starts it: the settings with the "Other Files" list cleaned
// (the box shows the cleaned list, even an empty one), or why it cannot start.
struct ScanSetup {
    FolderScanSettings settings;
    std::optional<ScanRefusal> refusal;
};

// The folder is checked first, then the extension list of "Other Files".
ScanSetup PrepareFolderScan(const FileSystem& files, const std::string& folder, FolderScanSettings settings);

#pragma once

#include "core/edit_task.h"
#include "platform/file_system.h"

#include <cstddef>
#include <string>
#include <vector>

inline constexpr const char* kNoFilesMessage = "You have not specified any files, click Files button to choose";
inline constexpr const char* kNoTaskMessage =
    "You have not specified a task to run, click Replace or Insert button to proceed";

struct Validation {
    std::vector<std::string> messages;  // in the order they are shown
    bool folderCheckFailed = false;
    bool ok() const { return messages.empty(); }
};

// The checks made before a run or preview touches any file. A full run also trims
// both folder boxes in the task and may create the results and backup folders.
Validation ValidateEditTask(EditTask& task, bool preview, std::size_t rowCount, FileSystem& files);

// Removes every character from U+0000 to U+0020 at both ends.
std::string TrimControls(const std::string& text);

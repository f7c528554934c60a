#pragma once

#include "platform/file_system.h"

#include <string>
#include <vector>

// Local file addresses ("file:///...") of the pages shipped with the program:
// the copies in "help" beside the executable, else in the installed share
// folder, else those of the source tree.
std::string HelpPageAddress();
std::string ProductPageAddress();

// The address of page in the first of folders that holds it; when none does,
// the address it would have in the first folder.
std::string PageAddressIn(const FileSystem& files, const std::vector<std::string>& folders,
                          const std::string& page);

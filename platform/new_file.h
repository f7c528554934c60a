#pragma once

#include <functional>
#include <string>

// What making a new file came to.
struct NewFile {
    enum class Kind { Created, Exists, Failed } kind = Kind::Created;
    std::string reason;  // the system's, for Failed
};

// Makes an empty file at path only where nothing has that name yet, in one step of the
// system's, so that of two processes that want one name exactly one gets it.
NewFile CreateNewFile(const std::string& path);

// How a run claims a name; tests pass their own to make two runs meet at one name.
using NewFileMaker = std::function<NewFile(const std::string& path)>;

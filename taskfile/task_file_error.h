#pragma once

#include <stdexcept>
#include <string>

// A task file that cannot be read as a task: its message names the key or says what is wrong.
// The command line refuses to run it; the window tells it and keeps what it holds.
class TaskFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

#pragma once

#include <stdexcept>
#include <string>

// Bad arguments or a bad task file: printed, nothing run, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

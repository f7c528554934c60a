#pragma once

#include "platform/file_system.h"

#include <fstream>
#include <string>
#include <string_view>

// A file that bytes are added to at its end, kept open between additions. Each
// addition reaches the system whole before append returns, so it outlives a killed
// process.
class AppendFile {
public:
    // Opens path for adding, creating it when missing.
    IoStatus open(const std::string& path);
    IoStatus append(std::string_view bytes);
    void close();
    bool isOpen() const { return out_.is_open(); }

private:
    std::ofstream out_;
};

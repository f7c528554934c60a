#pragma once

#include "platform/file_system.h"

#include <string>
#include <string_view>

// A file that bytes are added to at its end, kept open between additions. Each
// addition reaches the system whole, in one write, before append returns, so it
// outlives a killed process; several threads may append at once without a lock of
// their own, since the system adds each write whole at the end.
class AppendFile {
public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile() { close(); }

    // Opens path for adding, creating it when missing.
    IoStatus open(const std::string& path);
    IoStatus append(std::string_view bytes);
    void close();
    bool isOpen() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

#pragma once

#ifndef _WIN32

#include "platform/file_system.h"
#include "platform/late_closer.h"
#include "platform/posix_file_place.h"

#include <unistd.h>

#include <memory>
#include <utility>

// A read's descriptor and the folder it was opened in, left open for a save of the same
// file. Once a save replaced the file it is often the file's last descriptor, whose close
// frees the file's blocks: that close goes to the closer.
class PosixOpenedFile final : public OpenedFile {
public:
    PosixOpenedFile(int descriptor, FilePlace place, std::shared_ptr<LateCloser> closer)
        : descriptor_(descriptor), place_(std::move(place)), closer_(std::move(closer))
    {
    }
    ~PosixOpenedFile() override
    {
        if (replaced_)
            closer_->close(descriptor_);
        else
            close(descriptor_);
    }
    int descriptor() const { return descriptor_; }
    const FilePlace& place() const { return place_; }
    void markReplaced() { replaced_ = true; }

private:
    int descriptor_;
    FilePlace place_;
    std::shared_ptr<LateCloser> closer_;
    bool replaced_ = false;
};

#endif

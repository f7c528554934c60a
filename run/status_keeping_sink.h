#pragma once

#include "filelist/file_list.h"
#include "run/forwarding_sink.h"

// Sets each row's status in a list as the run tells it, and passes every event on.
class StatusKeepingSink final : public ForwardingSink {
public:
    StatusKeepingSink(RunSink& inner, FileList& list) : ForwardingSink(inner), list_(list) {}
    void rowFinished(std::size_t row, RowStatus status, const std::string& reason) override
    {
        list_.setStatus(row, status, reason);
        ForwardingSink::rowFinished(row, status, reason);
    }

private:
    FileList& list_;
};

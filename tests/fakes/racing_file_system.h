#pragma once

#include "tests/fakes/forwarding_file_system.h"

#include <set>
#include <string>

// Another file system (the real one by default) where another run makes each folder named
// in raceFor at the very moment this one makes it, after this one found it missing: the
// window between looking and making that two runs started together meet in.
class RacingFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    std::set<std::string> raceFor;
    std::set<std::string> madeByTheOther;

    bool createFolder(const std::string& path) override
    {
        if (raceFor.erase(path) != 0 && ForwardingFileSystem::createFolder(path))
            madeByTheOther.insert(path);
        return ForwardingFileSystem::createFolder(path);
    }
};

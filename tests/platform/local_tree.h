#pragma once

// A scratch folder for the real-tree tests of the local file system, with the POSIX
// helpers they share: a file's status, the leftovers of a save, a body run as another
// user and a small disk.

#include "tests/fakes/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform_test {

namespace fs = std::filesystem;
using scratch::ReadBytes;
using scratch::WriteBytes;

inline struct stat StatOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Names in a folder that a save or copy left behind.
inline std::vector<std::string> LeftoverNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".qb-"))
            names.push_back(entry.path().filename().string());
    return names;
}

// Runs body in a child process as the ordinary user nobody (65534); answers its exit code.
template <typename Body>
int AsNobody(Body body)
{
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LocalTree : public ::testing::Test {
protected:
    // Leaves the folder empty, so that SetUp may start afresh within a test.
    void TearDown() override
    {
        if (!mounted.empty())
            umount2(mounted.c_str(), MNT_DETACH);
        mounted.clear();
        scratch_.clear();
    }

    std::string path(const std::string& name) const { return scratch_.path(name); }
    std::string write(const std::string& name, const std::string& bytes) const { return scratch_.write(name, bytes); }
    std::string read(const std::string& name) const { return scratch_.read(name); }

    // A tmpfs of the given size at root/name, or false where the machine cannot mount one.
    bool mountSmallDisk(const std::string& name, const std::string& size)
    {
        fs::create_directories(root / name);
        if (geteuid() != 0 || mount("tmpfs", path(name).c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            return false;
        mounted = path(name);
        return true;
    }

private:
    scratch::ScratchFolder scratch_;

protected:
    const fs::path& root = scratch_.root();
    std::string mounted;
};

}  // namespace platform_test

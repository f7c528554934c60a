#pragma once

// A fresh folder under the system's temporary folder, removed afterwards, with
// helpers for the real-tree tests of the local file system.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform_test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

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

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("quenbrook-platform-" + std::to_string(std::random_device{}()));
        fs::create_directories(root);
    }
    void TearDown() override
    {
        if (!mounted.empty())
            umount2(mounted.c_str(), MNT_DETACH);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::string path(const std::string& name) const { return (root / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        fs::create_directories((root / name).parent_path());
        WriteBytes(root / name, bytes);
        return path(name);
    }
    std::string read(const std::string& name) const { return ReadBytes(root / name); }

    // A tmpfs of the given size at root/name, or false where the machine cannot mount one.
    bool mountSmallDisk(const std::string& name, const std::string& size)
    {
        fs::create_directories(root / name);
        if (geteuid() != 0 || mount("tmpfs", path(name).c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            return false;
        mounted = path(name);
        return true;
    }

    fs::path root;
    std::string mounted;
};

}  // namespace platform_test

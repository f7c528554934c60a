#pragma once

// A fresh folder of a test's own under the system's temporary folder, removed with all
// it holds when the test is done, and the byte-exact reads and writes of files in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace scratch {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the folders on the way; replaces what the file held.
inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The program's strings are UTF-8 on Windows and the system's bytes elsewhere, as u8string gives them.
inline std::string ProgramString(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A path from a program string, "/" taken as the system's separator.
inline fs::path PathOf(const std::string& text)
{
    return fs::path(std::u8string(text.begin(), text.end())).make_preferred();
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::random_device random;
        // A name another test took is passed over, so tests may run side by side.
        do
            root_ = fs::temp_directory_path() / ("quenbrook-test-" + std::to_string(random()));
        while (!fs::create_directory(root_));
    }
    ~ScratchFolder() { RemoveAll(root_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& root() const { return root_; }
    // relative is a program string with "/" between its parts.
    fs::path file(const std::string& relative) const { return root_ / PathOf(relative); }
    std::string path(const std::string& relative) const { return ProgramString(file(relative)); }
    std::string write(const std::string& relative, const std::string& bytes) const
    {
        WriteBytes(file(relative), bytes);
        return path(relative);
    }
    std::string read(const std::string& relative) const { return ReadBytes(file(relative)); }

    // Removes all the folder holds, for a fresh start within one test.
    void clear() const
    {
        std::error_code ignored;
        std::vector<fs::path> held;  // listed whole first: a folder changed while read may skip names
        for (const fs::directory_entry& entry : fs::directory_iterator(root_, ignored))
            held.push_back(entry.path());
        for (const fs::path& path : held)
            RemoveAll(path);
    }

private:
    static void RemoveAll(const fs::path& path)
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
        if (!fs::exists(fs::symlink_status(path, ignored)))
            return;
        // A test may leave what it made read-only (a folder here, a file on Windows): it is opened up first.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto entry = fs::recursive_directory_iterator(path, ignored); entry != fs::end(entry);
             entry.increment(ignored))
            if (!entry->is_symlink(ignored))
                fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path, ignored);
#ifndef _WIN32
        // A tree past the path limit is beyond remove_all; rm walks it folder by folder.
        if (fs::exists(fs::symlink_status(path, ignored)))
            (void)std::system(("rm -rf '" + path.string() + "'").c_str());
#endif
    }

    fs::path root_;
};

}  // namespace scratch

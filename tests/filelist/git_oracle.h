#pragma once

// Scratch repositories made with git itself, and git's own listing of them, to hold a
// folder scan against.

#include "filelist/folder_scan.h"
#include "platform/local_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace git_oracle {

namespace fs = std::filesystem;

inline std::string ProgramString(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A scratch folder with a home of its own, so that neither git nor the scan reads the user's config.
class GitScratch {
public:
    GitScratch()
    {
        static int serial = 0;
        root_ = fs::temp_directory_path() /
                ("quenbrook-git-" + std::to_string(std::random_device{}()) + "-" + std::to_string(serial++));
        fs::create_directories(root_ / "home" / ".config" / "git");
        fs::create_directories(root_ / "tree");
    }
    ~GitScratch()
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    GitScratch(const GitScratch&) = delete;
    GitScratch& operator=(const GitScratch&) = delete;

    fs::path tree() const { return root_ / "tree"; }
    fs::path home() const { return root_ / "home"; }
    GitUserPlaces places() const { return {ProgramString(home()), ProgramString(home() / ".config")}; }

    static bool GitWorks() { return Works("git --version"); }
    static bool Works(const std::string& versionCommand)
    {
        FILE* pipe = popen((versionCommand + " 2>/dev/null").c_str(), "r");
        if (pipe == nullptr)
            return false;
        char buffer[64];
        const bool read = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
        return pclose(pipe) == 0 && read;
    }

    // Runs git in a folder of the tree; its standard output, or a failure of the test.
    std::string git(const fs::path& folder, const std::string& arguments) const { return run(folder, "git " + arguments); }

    // Runs a program in a folder of the tree with the scratch home.
    std::string run(const fs::path& folder, const std::string& program) const
    {
        const std::string command = "cd " + Quoted(ProgramString(folder)) + " && HOME=" + Quoted(ProgramString(home())) +
                                    " XDG_CONFIG_HOME=" + Quoted(ProgramString(home() / ".config")) +
                                    " GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@t"
                                    " GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@t " +
                                    program + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        const int status = pclose(pipe);
        EXPECT_EQ(status, 0) << command << "\n" << out;
        return out;
    }

    void write(const std::string& relative, const std::string& content = "x") const { Write(tree() / relative, content); }
    static void Write(const fs::path& path, const std::string& content)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // What `git ls-files --cached --others --exclude-standard` lists under a folder, relative
    // to it; a repository inside (an untracked one shown as "sub/", a submodule as "sub")
    // gives its own listing under its folder.
    std::set<std::string> gitListing(const fs::path& folder) const
    {
        std::set<std::string> listed;
        const std::string out = git(folder, "ls-files -z --cached --others --exclude-standard");
        std::size_t start = 0;
        while (start < out.size()) {
            const std::size_t end = out.find('\0', start);
            std::string path = out.substr(start, end - start);
            start = end + 1;
            if (!path.empty() && path.back() == '/')
                path.pop_back();
            const fs::path at = folder / fs::path(std::u8string(path.begin(), path.end()));
            if (fs::is_directory(fs::symlink_status(at))) {
                for (const std::string& inner : gitListing(at))
                    listed.insert(path + "/" + inner);
            } else if (fs::is_regular_file(fs::symlink_status(at))) {
                listed.insert(path);  // a tracked file deleted since, or a link, is no row
            }
        }
        return listed;
    }

    // The scan's rows under a folder, relative to it and "/"-separated.
    std::set<std::string> scanListing(const fs::path& folder, FolderScanSettings settings,
                                      FolderScanResult* result = nullptr) const
    {
        settings.TypeFilter = kTypeFilterAll;
        LocalFileSystem files;
        FileList list;
        FolderScanObserver quiet;
        const GitUserPlaces user = places();
        FolderScan scan(files, list, quiet, CanonicalFolder, ProbeOnDisk, [user] { return user; });
        const std::string top = ProgramString(folder);
        FolderScanResult done = scan.run(top, settings);
        if (result != nullptr)
            *result = done;
        std::set<std::string> rows;
        for (const FileEntry& row : list.rows()) {
            const fs::path path = fs::path(std::u8string(row.Path.begin(), row.Path.end()));
            if (fs::is_symlink(path))
                continue;
            const std::u8string relative = fs::relative(path, folder).generic_u8string();
            rows.insert(std::string(relative.begin(), relative.end()));
        }
        return rows;
    }

private:
    fs::path root_;
};

inline FolderScanSettings WithHidden()
{
    FolderScanSettings settings;
    settings.Exclusions.HiddenEntries = EntryChoice::Include;
    return settings;
}

inline std::set<std::string> WithoutHidden(const std::set<std::string>& paths)
{
    std::set<std::string> out;
    for (const std::string& path : paths)
        if (!path.starts_with('.') && path.find("/.") == std::string::npos)
            out.insert(path);
    return out;
}

}  // namespace git_oracle

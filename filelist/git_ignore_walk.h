#pragma once

#include "filelist/git_index.h"
#include "filelist/git_repository.h"
#include "filelist/ignore_rules.h"
#include "platform/file_system.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What Git's rules say of one entry the walk meets.
enum class GitVerdict {
    Listed,       // a file Git lists, or a folder to enter
    Ignored,      // left out, and a folder is not entered
    TrackedOnly,  // a folder Git ignores that holds tracked files: entered for those alone
};

// The user's side of Git's rules, read once per scan.
struct GitUserRules {
    GitConfigValues config;  // core.excludesFile and core.ignoreCase of the user's config
    std::string excludesFile;  // the global excludes file to read; empty: none
    std::string home;          // for "~/" in a repository's own config
};
GitUserRules ReadGitUserRules(FileSystem& files, const GitUserPlaces& places);

// Git's ignore rules as a depth-first walk meets them, exactly as `git ls-files --cached
// --others --exclude-standard` applies them: the global excludes file, info/exclude and
// every .gitignore from the work tree's top down, the last matching pattern deciding,
// with tracked files listed though a rule matches them. A folder holding a repository
// of its own starts that repository's rules. Inside a .git folder no rule applies.
class GitIgnoreWalk {
public:
    GitIgnoreWalk(FileSystem& files, GitUserRules user);
    ~GitIgnoreWalk();

    // The scanned folder is entered: finds its repository and reads the rules above it.
    void enterTop(const std::string& folder, const std::vector<FolderEntry>& entries);
    // A folder the last verdict let in (Listed or TrackedOnly) is entered, its entries listed.
    void enter(const std::string& folder, const std::string& name, GitVerdict verdict,
               const std::vector<FolderEntry>& entries);
    void leave();

    // What Git says of an entry of the folder entered last.
    GitVerdict verdict(const FolderEntry& entry) const;

private:
    struct Repository;
    struct Frame {
        Repository* repository = nullptr;  // none: outside every work tree
        std::string path;                  // relative to the work tree, "/"-separated; "" at its top
        std::optional<IgnoreRules> rules;  // the folder's own .gitignore
        bool ignored = false;              // inside a folder Git ignores: tracked files alone are listed
        bool inGitFolder = false;          // inside a .git folder, where no rule applies
    };

    Repository* openRepository(const GitRepository& places);
    void readRules(Frame& frame, const std::string& folder, const std::vector<FolderEntry>* entries);
    bool ignoredByRules(const Frame& at, const std::string& path, std::string_view name, bool isFolder) const;
    static std::string childPath(const Frame& frame, std::string_view name);

    FileSystem& files_;
    GitUserRules user_;
    std::vector<std::unique_ptr<Repository>> repositories_;
    std::vector<Frame> frames_;
};

#pragma once

#include "filelist/git_ignore_walk.h"
#include "filelist/scan_patterns.h"
#include "filelist/scan_summary.h"
#include "platform/file_system.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class GitIgnoreRules { Apply, Disregard };
enum class EntryChoice { LeaveOut, Include };

// The scan's rules beyond the classic name and type filters, with their defaults.
struct ScanExclusions {
    std::string IncludePatterns;  // ";"-separated globs (ScanPatterns)
    std::string ExcludePatterns;
    GitIgnoreRules GitIgnore = GitIgnoreRules::Apply;
    EntryChoice HiddenEntries = EntryChoice::LeaveOut;          // a leading dot, or the system's hidden mark
    EntryChoice VersionControlFolders = EntryChoice::LeaveOut;  // .git, .hg and .svn, even when hidden ones are in
    std::optional<double> MaxFileMegabytes;                     // larger files are left out; none: no limit
};

// Whether a name is a version-control folder's (a submodule's ".git" file counts too).
bool IsVersionControlName(std::string_view name);

// Decides, entry by entry of a depth-first walk, what the exclusions leave out, and counts it.
class ScanEntryRules {
public:
    ScanEntryRules(const ScanExclusions& exclusions, FileSystem& files, const GitUserPlaces& user);

    void enterTop(const std::string& folder, const std::vector<FolderEntry>& entries);
    // Whether to enter a subfolder: path is "/"-separated below the scanned folder.
    std::optional<GitVerdict> admitFolder(const std::string& path, const FolderEntry& entry);
    void enter(const std::string& folder, const FolderEntry& entry, GitVerdict verdict,
               const std::vector<FolderEntry>& entries);
    void leave();
    // Whether a file that passed the filters is listed; nativePath for the size limit.
    bool admitFile(const std::string& path, const FolderEntry& entry, const std::string& nativePath);
    bool includesFile(std::string_view path, std::string_view name) const { return patterns_.includesFile(path, name); }

    const ScanLeftOut& leftOut() const { return leftOut_; }

private:
    // The rule, if any, that leaves out an entry before Git's rules are asked.
    std::optional<LeftOutBy> namedRule(const std::string& path, const FolderEntry& entry) const;

    FileSystem& files_;
    ScanExclusions exclusions_;
    ScanPatterns patterns_;
    std::optional<GitIgnoreWalk> git_;
    ScanLeftOut leftOut_;
};

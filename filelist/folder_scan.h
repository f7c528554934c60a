#pragma once

#include "filelist/file_list.h"
#include "filelist/scan_entry_rules.h"
#include "filelist/scan_problem.h"
#include "platform/file_system.h"
#include "platform/separator_style.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The entries of the "File type filter:" list, by index.
inline constexpr int kTypeFilterHtml = 0;
inline constexpr int kTypeFilterPhp = 1;
inline constexpr int kTypeFilterText = 2;
inline constexpr int kTypeFilterAll = 3;
inline constexpr int kTypeFilterOther = 4;
inline constexpr std::array<const char*, 5> kTypeFilterTexts = {
    "Html files(*.htm;*.html)", "Php files(*.php)", "Text files(*.txt)", "All files(*.*)", "Other Files",
};

// The scan's progress shows activity, not a fraction: it wraps from the maximum to 1.
inline constexpr int kScanProgressMaximum = 500;
constexpr int NextScanProgress(int position)
{
    return position == kScanProgressMaximum ? 1 : position + 1;
}

// Windows takes "/" as well, so a folder typed with either ends in a separator.
constexpr bool IsScanSeparator(char c)
{
    return c == kNativeSeparator || (kNativeSeparator == '\\' && c == '/');
}

struct FolderScanSettings {
    bool IncludeSubfolders = true;
    std::string NameFilter;        // used as typed: a case-sensitive part of the file name
    int TypeFilter = kTypeFilterHtml;
    std::string ExtensionList;     // as CleanExtensionList returns it; used with kTypeFilterOther only
    ScanExclusions Exclusions;     // include and exclude globs, Git's rules, hidden and large files
};

// The name test and the type test of one scan, with the extension list folded once.
class ScanFileFilter {
public:
    explicit ScanFileFilter(const FolderScanSettings& settings);
    // Whether a file name (without its folder) passes both tests.
    bool passes(std::string_view name) const;

private:
    bool typePasses(const std::string& foldedExtension) const;

    std::string nameFilter_;
    int typeFilter_;
    std::string fencedExtensions_;  // "," + folded list + ","
};

// How the scan speaks to the one who runs it. Every call is optional.
class FolderScanObserver {
public:
    virtual ~FolderScanObserver() = default;
    // A folder's scan starts; folder is exactly as passed in (the dialog's first status panel).
    virtual void folderStarted(const std::string& folder) { (void)folder; }
    // Before every entry: the window handles pending events here, and Cancel may request the stop.
    virtual void beforeEntry() {}
    // A row was added: time to step the progress and show scanAddedCount.
    virtual void fileAdded(const std::string& path, std::size_t scanAddedCount) { (void)path; (void)scanAddedCount; }
    // A folder or file the scan found but could not list: the window shows it as it comes.
    virtual void problemFound(const ScanProblem& problem) { (void)problem; }
};

// What a scan found besides its rows: every folder it could not read and every
// passing name that is no file a run could edit, in the order met.
// Paths shorter than this reach every file on either system, so a file the listing names
// needs no look of its own; Windows' classic limit is 260 characters.
inline constexpr std::size_t kLookAtPathsFrom = 200;

struct FolderScanResult {
    std::size_t added = 0;
    std::vector<ScanProblem> problems;
    ScanLeftOut leftOut;  // what the exclusions kept from the list
};

// A folder's identity, the same for every path that reaches it.
using FolderIdentity = std::function<std::string(const std::string& folder)>;
// The canonical path, or the folder as given when it cannot be resolved.
std::string CanonicalFolder(const std::string& folder);
// The folder's device and file number where the file system tells them (one look, where
// resolving its path looks at each of its parts), else its canonical path.
std::string FolderIdentityOn(const FileSystem& files, const std::string& folder);

// Adds every passing file of a folder tree to the list, depth first, in the order
// the file system lists the entries, each under its absolute normal path. Folder
// links are not followed and no folder is scanned twice in one run, so every scan
// ends; a link to a file outside the scanned folder is not listed, nor is a
// temporary of a save. A row already listed under the same path (on Windows,
// ignoring letter case) is not added again. Nothing is passed over unsaid: a folder
// that cannot be read, and a passing name that is no regular file, are problems of
// the result; what the exclusions leave out is counted, and a folder they leave out
// is not entered.
class FolderScan {
public:
    // Without an identity, folders are told apart by FolderIdentityOn the scan's file system.
    FolderScan(FileSystem& files, FileList& list, FolderScanObserver& observer,
               FolderIdentity identity = {}, ScanProbe probe = ProbeOnDisk,
               std::function<GitUserPlaces()> gitUser = GitUserPlacesFromEnvironment);

    // Clears ScanStopRequested and ScanAddedCount, then scans. A folder that cannot be read adds nothing.
    // Called again while a scan runs (a second Load during event handling), it does nothing.
    FolderScanResult run(const std::string& folder, const FolderScanSettings& settings);

    // Ends the running scan at its next entry, at every depth; rows added so far stay.
    void requestStop() { ScanStopRequested = true; }
    bool stopRequested() const { return ScanStopRequested; }
    bool running() const { return running_; }
    std::size_t addedCount() const { return ScanAddedCount; }

private:
    // below: the folder's path under the scanned one, "/"-separated; "" for the scanned one.
    void scanFolder(const std::string& folder, const std::string& shownAs, const std::string& below,
                    const FolderEntry* entry, GitVerdict verdict);
    void scanEntries(const std::string& prefix, const std::string& below, const std::vector<FolderEntry>& entries);
    void considerFile(const std::string& prefix, const std::string& below, const FolderEntry& entry);
    void report(ScanProblem problem);
    // Whether a file link leads to a file inside the scanned folder.
    bool linkStaysInside(const std::string& link) const;

    FileSystem& files_;
    FileList& list_;
    FolderScanObserver& observer_;
    FolderIdentity identity_;
    ScanProbe probe_;
    std::function<GitUserPlaces()> gitUser_;

    std::optional<ScanFileFilter> filter_;  // set for the length of run()
    std::optional<ScanEntryRules> rules_;   // likewise
    bool includeSubfolders_ = true;
    std::unordered_set<std::string> visitedFolders_;
    std::string rootPath_;  // canonical, for where file links lead
    bool running_ = false;
    bool ScanStopRequested = false;
    std::size_t ScanAddedCount = 0;
    std::vector<ScanProblem> problems_;  // of the running scan
};

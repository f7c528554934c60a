#include "filelist/scan_entry_rules.h"

namespace {

constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

}  // namespace

bool IsVersionControlName(std::string_view name) { return name == ".git" || name == ".hg" || name == ".svn"; }

ScanEntryRules::ScanEntryRules(const ScanExclusions& exclusions, FileSystem& files, const GitUserPlaces& user)
    : files_(files), exclusions_(exclusions), patterns_(exclusions.IncludePatterns, exclusions.ExcludePatterns)
{
    if (exclusions.GitIgnore == GitIgnoreRules::Apply)
        git_.emplace(files, ReadGitUserRules(files, user));
}

void ScanEntryRules::enterTop(const std::string& folder, const std::vector<FolderEntry>& entries)
{
    if (git_)
        git_->enterTop(folder, entries);
}

std::optional<LeftOutBy> ScanEntryRules::namedRule(const std::string& path, const FolderEntry& entry) const
{
    if (IsVersionControlName(entry.name)) {
        if (exclusions_.VersionControlFolders == EntryChoice::LeaveOut)
            return LeftOutBy::VersionControl;
    } else if (exclusions_.HiddenEntries == EntryChoice::LeaveOut && (entry.name.starts_with('.') || entry.isHidden)) {
        return LeftOutBy::Hidden;
    }
    if (patterns_.excludes(path, entry.name, entry.isFolder))
        return LeftOutBy::ExcludePattern;
    return std::nullopt;
}

std::optional<GitVerdict> ScanEntryRules::admitFolder(const std::string& path, const FolderEntry& entry)
{
    if (const std::optional<LeftOutBy> rule = namedRule(path, entry)) {
        leftOut_.add(*rule, true);
        return std::nullopt;
    }
    const GitVerdict verdict = git_ ? git_->verdict(entry) : GitVerdict::Listed;
    if (verdict == GitVerdict::Ignored) {
        leftOut_.add(LeftOutBy::GitIgnore, true);
        return std::nullopt;
    }
    return verdict;
}

void ScanEntryRules::enter(const std::string& folder, const FolderEntry& entry, GitVerdict verdict,
                           const std::vector<FolderEntry>& entries)
{
    if (git_)
        git_->enter(folder, entry.name, verdict, entries);
}

void ScanEntryRules::leave()
{
    if (git_)
        git_->leave();
}

bool ScanEntryRules::admitFile(const std::string& path, const FolderEntry& entry, const std::string& nativePath)
{
    std::optional<LeftOutBy> rule = namedRule(path, entry);
    if (!rule && git_ && git_->verdict(entry) == GitVerdict::Ignored)
        rule = LeftOutBy::GitIgnore;
    if (!rule && exclusions_.MaxFileMegabytes)
        if (const std::optional<FileStamp> stamp = files_.stampOf(nativePath))
            if (static_cast<double>(stamp->size) > *exclusions_.MaxFileMegabytes * kBytesPerMegabyte)
                rule = LeftOutBy::Size;
    if (!rule)
        return true;
    leftOut_.add(*rule, false);
    return false;
}

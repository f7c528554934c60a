#include "filelist/folder_scan.h"

#include "filelist/normal_path.h"
#include "platform/native_path.h"
#include "platform/temporary_name.h"

#include <filesystem>
#include <system_error>

namespace {

std::string_view extensionOf(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

}  // namespace

ScanFileFilter::ScanFileFilter(const FolderScanSettings& settings)
    : nameFilter_(settings.NameFilter), typeFilter_(settings.TypeFilter)
{
    if (typeFilter_ == kTypeFilterOther) {
        fencedExtensions_ += ',';
        fencedExtensions_ += FoldCase(settings.ExtensionList);
        fencedExtensions_ += ',';
    }
}

bool ScanFileFilter::passes(std::string_view name) const
{
    if (!nameFilter_.empty() && name.find(nameFilter_) == std::string_view::npos)
        return false;
    return typePasses(FoldCase(std::string(extensionOf(name))));
}

bool ScanFileFilter::typePasses(const std::string& foldedExtension) const
{
    switch (typeFilter_) {
    case kTypeFilterHtml: return foldedExtension == ".htm" || foldedExtension == ".html";
    case kTypeFilterPhp: return foldedExtension == ".php";
    case kTypeFilterText: return foldedExtension == ".txt";
    case kTypeFilterAll: return true;
    case kTypeFilterOther: {
        std::string fenced(1, ',');
        fenced += foldedExtension;
        fenced += ',';
        return fencedExtensions_.find(fenced) != std::string::npos;
    }
    default: return false;
    }
}

std::string CanonicalFolder(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(NativePathOf(folder), error);
    return error ? folder : ProgramPathOf(canonical);
}

std::string FolderIdentityOn(const FileSystem& files, const std::string& folder)
{
    if (const std::optional<FileStamp> stamp = files.stampOf(folder))
        // No path starts with a NUL.
        return std::string(1, '\0') + std::to_string(stamp->device) + ':' + std::to_string(stamp->inode);
    return CanonicalFolder(folder);
}

FolderScan::FolderScan(FileSystem& files, FileList& list, FolderScanObserver& observer, FolderIdentity identity,
                       ScanProbe probe, std::function<GitUserPlaces()> gitUser)
    : files_(files), list_(list), observer_(observer),
      identity_(identity ? std::move(identity)
                         : [&files](const std::string& folder) { return FolderIdentityOn(files, folder); }),
      probe_(std::move(probe)),
      gitUser_(std::move(gitUser))
{
}

FolderScanResult FolderScan::run(const std::string& folder, const FolderScanSettings& settings)
{
    if (running_)
        return {};
    ScanStopRequested = false;
    ScanAddedCount = 0;
    problems_.clear();
    filter_.emplace(settings);
    rules_.emplace(settings.Exclusions, files_,
                   settings.Exclusions.GitIgnore == GitIgnoreRules::Apply ? gitUser_() : GitUserPlaces{});
    includeSubfolders_ = settings.IncludeSubfolders;
    running_ = true;
    struct EndOfRun {
        FolderScan& scan;
        ~EndOfRun()
        {
            scan.running_ = false;
            scan.filter_.reset();
            scan.rules_.reset();
            scan.visitedFolders_.clear();
        }
    } endOfRun{*this};
    // Rows get absolute, normal paths whatever spelling of the folder was given.
    const std::string normal = NormalPathFromHere(folder);
    rootPath_ = CanonicalFolder(normal);
    scanFolder(normal, folder, "", nullptr, GitVerdict::Listed);
    return {ScanAddedCount, std::move(problems_), rules_->leftOut()};
}

void FolderScan::report(ScanProblem problem)
{
    observer_.problemFound(problem);
    problems_.push_back(std::move(problem));
}

void FolderScan::scanFolder(const std::string& folder, const std::string& shownAs, const std::string& below,
                            const FolderEntry* entry, GitVerdict verdict)
{
    // A second way into a folder already scanned (a junction, a bind mount) would repeat it, or loop.
    if (!visitedFolders_.insert(identity_(folder)).second)
        return;
    observer_.folderStarted(shownAs);
    std::string prefix = folder;
    if (prefix.empty() || !IsScanSeparator(prefix.back()))
        prefix += kNativeSeparator;

    const std::vector<FolderEntry> entries = files_.listFolder(prefix);
    // A listing says nothing of why it is empty; the system is asked only then.
    if (entries.empty())
        if (std::optional<ScanProblem> problem = probe_(folder, ProbedAs::Folder))
            report(std::move(*problem));
    if (entry == nullptr)
        rules_->enterTop(folder, entries);
    else
        rules_->enter(folder, *entry, verdict, entries);
    scanEntries(prefix, below, entries);
    rules_->leave();
}

void FolderScan::scanEntries(const std::string& prefix, const std::string& below,
                             const std::vector<FolderEntry>& entries)
{
    for (const FolderEntry& entry : entries) {
        observer_.beforeEntry();
        if (ScanStopRequested)
            return;
        if (entry.isFolder) {
            // A link may point back up the tree; the folder it names is scanned where it lives.
            if (!includeSubfolders_ || entry.isLink)
                continue;
            const std::string path = below.empty() ? entry.name : below + '/' + entry.name;
            if (const std::optional<GitVerdict> verdict = rules_->admitFolder(path, entry))
                scanFolder(prefix + entry.name, prefix + entry.name, path, &entry, *verdict);
        } else if (IsTemporaryName(entry.name)) {
            continue;  // a save in progress, or the old content a crashed one left
        } else if (!entry.isLink || linkStaysInside(prefix + entry.name)) {
            considerFile(prefix, below, entry);
        }
    }
}

bool FolderScan::linkStaysInside(const std::string& link) const
{
    const std::string target = CanonicalFolder(link);
    if (target == link)
        return false;  // dangling, or it cannot be resolved: nothing says where a write would go
    std::string inside = rootPath_;
    if (inside.empty() || inside.back() != kNativeSeparator)
        inside += kNativeSeparator;
    return target.starts_with(inside);
}

void FolderScan::considerFile(const std::string& prefix, const std::string& below, const FolderEntry& entry)
{
    const std::string& name = entry.name;
    if (!filter_->passes(name))
        return;
    const std::string path = below.empty() ? name : below + '/' + name;
    if (!rules_->includesFile(path, name) || !rules_->admitFile(path, entry, prefix + name))
        return;
    // A pipe, a device or a name too long for the system would be a row no run can read.
    // The listing tells the first two; only a long path is looked at again.
    const bool longPath = prefix.size() + name.size() >= kLookAtPathsFrom;
    if (entry.isOther || (longPath && !files_.fileExists(prefix + name))) {
        if (std::optional<ScanProblem> problem = probe_(prefix + name, ProbedAs::File))
            report(std::move(*problem));
        return;
    }
#ifdef _WIN32
    const bool added = list_.AddFileIgnoringCase(prefix + name);
#else
    // Names differing only in letter case are different files here.
    const bool added = list_.AddFile(prefix + name);
#endif
    if (added) {
        ++ScanAddedCount;
        observer_.fileAdded(list_.row(list_.size() - 1).Path, ScanAddedCount);
    }
}

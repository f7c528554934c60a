#include "filelist/git_ignore_walk.h"

#include "filelist/folder_scan.h"

struct GitIgnoreWalk::Repository {
    GitRepository places;
    bool foldCase = false;
    TrackedPaths tracked;
    IgnoreRules excludeFile;  // info/exclude
    IgnoreRules userFile;     // the global excludes file
};

namespace {

constexpr const char* kIgnoreFileName = ".gitignore";

std::optional<std::string> readIfFile(FileSystem& files, const std::string& path)
{
    std::string text;
    if (path.empty() || !files.fileExists(path) || !files.readFile(path, text))
        return std::nullopt;
    return text;
}

// The part of a folder's path below the work tree, "/"-separated; none when it lies outside.
std::optional<std::string> pathBelow(const std::string& workTree, const std::string& folder)
{
    std::string top = workTree;
    if (top.empty() || !IsScanSeparator(top.back()))
        top += kNativeSeparator;
    std::string inside = folder;
    if (inside.empty() || !IsScanSeparator(inside.back()))
        inside += kNativeSeparator;
    if (!inside.starts_with(top))
        return std::nullopt;
    std::string relative = inside.substr(top.size());
    if (!relative.empty())
        relative.pop_back();
    for (char& c : relative)
        if (IsScanSeparator(c))
            c = '/';
    return relative;
}

bool isGitFolderPath(std::string_view relative)
{
    return relative == ".git" || relative.starts_with(".git/");
}

bool hasGitEntry(const std::vector<FolderEntry>& entries)
{
    for (const FolderEntry& entry : entries)
        if (entry.name == ".git")
            return true;
    return false;
}

}  // namespace

GitUserRules ReadGitUserRules(FileSystem& files, const GitUserPlaces& places)
{
    GitUserRules rules{ReadUserGitConfig(files, places), {}, places.home};
    rules.excludesFile = rules.config.excludesFile.value_or(DefaultUserExcludesFile(places));
    return rules;
}

GitIgnoreWalk::GitIgnoreWalk(FileSystem& files, GitUserRules user) : files_(files), user_(std::move(user)) {}

GitIgnoreWalk::~GitIgnoreWalk() = default;

GitIgnoreWalk::Repository* GitIgnoreWalk::openRepository(const GitRepository& places)
{
    auto repository = std::make_unique<Repository>();
    repository->places = places;
    GitConfigValues config = user_.config;
    if (const std::optional<std::string> text = readIfFile(files_, JoinNative(places.commonDir, "config")))
        config = ReadGitConfig(*text, user_.home, std::move(config));
    repository->foldCase = config.ignoreCase.value_or(false);
    const std::size_t hashSize = config.objectFormat == "sha256" ? 32 : 20;
    std::vector<std::string> tracked;
    if (const std::optional<std::string> index = readIfFile(files_, JoinNative(places.gitDir, "index"))) {
        tracked = ReadIndexPaths(*index, hashSize);
        // A split index keeps most entries in a shared file beside it.
        const std::string shared = SharedIndexName(*index, hashSize);
        if (!shared.empty())
            if (const std::optional<std::string> base = readIfFile(files_, JoinNative(places.gitDir, shared))) {
                std::vector<std::string> more = ReadIndexPaths(*base, hashSize);
                tracked.insert(tracked.end(), more.begin(), more.end());
            }
    }
    repository->tracked = TrackedPaths(std::move(tracked), repository->foldCase);
    if (const std::optional<std::string> text = readIfFile(files_, JoinNative(places.commonDir, "info/exclude")))
        repository->excludeFile = IgnoreRules::FromIgnoreFile(*text, repository->foldCase);
    const std::string userFile = config.excludesFile.value_or(user_.excludesFile);
    if (const std::optional<std::string> text = readIfFile(files_, userFile))
        repository->userFile = IgnoreRules::FromIgnoreFile(*text, repository->foldCase);
    repositories_.push_back(std::move(repository));
    return repositories_.back().get();
}

void GitIgnoreWalk::readRules(Frame& frame, const std::string& folder, const std::vector<FolderEntry>* entries)
{
    if (frame.repository == nullptr || frame.ignored)
        return;  // no rule is read where every untracked file is left out anyway
    if (entries != nullptr) {
        bool present = false;
        for (const FolderEntry& entry : *entries)
            // Git does not follow a .gitignore that is a symbolic link.
            present = present || (entry.name == kIgnoreFileName && !entry.isFolder && !entry.isLink);
        if (!present)
            return;
    } else if (files_.isLink(JoinNative(folder, kIgnoreFileName))) {
        return;
    }
    if (const std::optional<std::string> text = readIfFile(files_, JoinNative(folder, kIgnoreFileName)))
        frame.rules = IgnoreRules::FromIgnoreFile(*text, frame.repository->foldCase);
}

void GitIgnoreWalk::enterTop(const std::string& folder, const std::vector<FolderEntry>& entries)
{
    frames_.clear();
    std::optional<GitRepository> places = hasGitEntry(entries) ? OpenGitRepository(files_, folder) : std::nullopt;
    if (!places)
        places = FindGitRepository(files_, folder);
    const std::optional<std::string> below = places ? pathBelow(places->workTree, folder) : std::nullopt;
    if (!below || isGitFolderPath(*below)) {
        Frame outside;
        outside.inGitFolder = below.has_value();
        frames_.push_back(outside);
        return;
    }
    Repository* repository = openRepository(*places);
    // The .gitignore files from the work tree's top down to the scanned folder apply to what
    // lies below it; the folder itself was chosen, so no rule leaves it out as a whole.
    std::string native = places->workTree;
    std::string path;
    std::size_t start = 0;
    while (true) {
        Frame frame{repository, path, std::nullopt, false, false};
        const bool last = start >= below->size();
        readRules(frame, native, last ? &entries : nullptr);
        frames_.push_back(std::move(frame));
        if (last)
            return;
        std::size_t end = below->find('/', start);
        if (end == std::string::npos)
            end = below->size();
        const std::string name = below->substr(start, end - start);
        path = childPath(frames_.back(), name);
        native = JoinNative(native, name);
        start = end + 1;
    }
}

void GitIgnoreWalk::enter(const std::string& folder, const std::string& name, GitVerdict verdict,
                          const std::vector<FolderEntry>& entries)
{
    const Frame& parent = frames_.back();
    Frame frame{parent.repository, childPath(parent, name), std::nullopt, verdict == GitVerdict::TrackedOnly,
                parent.inGitFolder || name == ".git"};
    if (frame.inGitFolder)
        frame.repository = nullptr;  // entered when version-control folders are asked for
    else if (hasGitEntry(entries))
        // A repository of its own (a submodule, a clone inside the tree): its own rules from here.
        if (const std::optional<GitRepository> places = OpenGitRepository(files_, folder))
            frame = Frame{openRepository(*places), "", std::nullopt, false, false};
    readRules(frame, folder, &entries);
    frames_.push_back(std::move(frame));
}

void GitIgnoreWalk::leave() { frames_.pop_back(); }

std::string GitIgnoreWalk::childPath(const Frame& frame, std::string_view name)
{
    return frame.path.empty() ? std::string(name) : frame.path + '/' + std::string(name);
}

bool GitIgnoreWalk::ignoredByRules(const Frame& at, const std::string& path, std::string_view name,
                                   bool isFolder) const
{
    // The deepest .gitignore first, then info/exclude, then the user's file.
    for (auto it = frames_.rbegin(); it != frames_.rend() && it->repository == at.repository; ++it) {
        if (!it->rules)
            continue;
        const std::string_view below =
            it->path.empty() ? std::string_view(path) : std::string_view(path).substr(it->path.size() + 1);
        const RuleVerdict verdict = it->rules->verdict(below, name, isFolder);
        if (verdict != RuleVerdict::NoRule)
            return verdict == RuleVerdict::Matched;
    }
    for (const IgnoreRules* rules : {&at.repository->excludeFile, &at.repository->userFile}) {
        const RuleVerdict verdict = rules->verdict(path, name, isFolder);
        if (verdict != RuleVerdict::NoRule)
            return verdict == RuleVerdict::Matched;
    }
    return false;
}

GitVerdict GitIgnoreWalk::verdict(const FolderEntry& entry) const
{
    const Frame& frame = frames_.back();
    // Git never lists its own folder; the version-control rule decides on it.
    if (frame.repository == nullptr || entry.name == ".git")
        return GitVerdict::Listed;
    const std::string path = childPath(frame, entry.name);
    const TrackedPaths& tracked = frame.repository->tracked;
    if (!entry.isFolder) {
        if (tracked.tracks(path))
            return GitVerdict::Listed;
        return frame.ignored || ignoredByRules(frame, path, entry.name, false) ? GitVerdict::Ignored
                                                                                : GitVerdict::Listed;
    }
    if (!frame.ignored && !ignoredByRules(frame, path, entry.name, true))
        return GitVerdict::Listed;
    return tracked.tracksWithin(path) ? GitVerdict::TrackedOnly : GitVerdict::Ignored;
}

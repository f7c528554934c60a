#include "filelist/git_repository.h"

#include "filelist/folder_scan.h"

#include <cstdlib>

namespace {

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isAbsolute(std::string_view path)
{
    if (path.starts_with('/') || path.starts_with('\\'))
        return true;
    return path.size() >= 2 && path[1] == ':';
}

std::string parentOf(const std::string& folder)
{
    std::size_t end = folder.size();
    while (end > 1 && IsScanSeparator(folder[end - 1]))
        --end;
    std::size_t cut = end;
    while (cut > 0 && !IsScanSeparator(folder[cut - 1]))
        --cut;
    if (cut == 0)
        return {};
    const std::size_t keep = cut - 1;
    // The root keeps its separator: "/" or "C:\".
    if (keep == 0 || (keep == 2 && folder[1] == ':'))
        return folder.substr(0, keep + 1);
    return folder.substr(0, keep);
}

std::string withoutFinalSeparator(std::string path)
{
    while (path.size() > 1 && IsScanSeparator(path.back()) && !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path;
}

// A config value: quotes removed, escapes taken, a comment after it dropped.
std::string configValue(std::string_view raw)
{
    std::string out;
    bool quoted = false;
    std::size_t kept = 0;  // trailing blanks outside quotes do not count
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
            kept = out.size();
        } else if (!quoted && (c == '#' || c == ';')) {
            break;
        } else if (c == '\\' && i + 1 < raw.size()) {
            const char next = raw[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'b' ? '\b' : next;
            kept = out.size();
        } else {
            out += c;
            if (quoted || (c != ' ' && c != '\t'))
                kept = out.size();
        }
    }
    out.resize(kept);
    const std::string_view front = out;
    const std::size_t first = front.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string() : out.substr(first);
}

bool configTrue(const std::string& value, bool hadEquals)
{
    if (!hadEquals)
        return true;
    const std::string lower = lowerAscii(value);
    if (lower == "true" || lower == "yes" || lower == "on")
        return true;
    if (lower == "false" || lower == "no" || lower == "off" || lower.empty())
        return false;
    return std::atol(lower.c_str()) != 0;
}

std::string expandHome(const std::string& path, const std::string& home)
{
    if (path.starts_with("~/") && !home.empty())
        return JoinNative(home, path.substr(2));
    return path;
}

std::optional<std::string> readText(FileSystem& files, const std::string& path)
{
    std::string text;
    if (!files.fileExists(path) || !files.readFile(path, text))
        return std::nullopt;
    return text;
}

}  // namespace

std::string JoinNative(const std::string& folder, std::string_view relative)
{
    std::string out = folder;
    if (out.empty() || !IsScanSeparator(out.back()))
        out += kNativeSeparator;
    for (char c : relative)
        out += c == '/' ? kNativeSeparator : c;
    return out;
}

std::optional<GitRepository> OpenGitRepository(FileSystem& files, const std::string& workTree)
{
    const std::string dotGit = JoinNative(workTree, ".git");
    GitRepository repository{withoutFinalSeparator(workTree), dotGit, dotGit};
    if (!files.folderExists(dotGit)) {
        const std::optional<std::string> link = readText(files, dotGit);
        if (!link || !link->starts_with("gitdir:"))
            return std::nullopt;
        const std::string target(trimmed(std::string_view(*link).substr(7)));
        repository.gitDir = withoutFinalSeparator(isAbsolute(target) ? target : JoinNative(workTree, target));
        repository.commonDir = repository.gitDir;
        // A linked work tree shares the main repository's config and info/exclude.
        if (const std::optional<std::string> common = readText(files, JoinNative(repository.gitDir, "commondir"))) {
            const std::string shared(trimmed(*common));
            repository.commonDir =
                withoutFinalSeparator(isAbsolute(shared) ? shared : JoinNative(repository.gitDir, shared));
        }
    }
    if (!files.fileExists(JoinNative(repository.gitDir, "HEAD")))
        return std::nullopt;
    return repository;
}

std::optional<GitRepository> FindGitRepository(FileSystem& files, const std::string& folder)
{
    for (std::string candidate = withoutFinalSeparator(folder); !candidate.empty(); candidate = parentOf(candidate)) {
        if (std::optional<GitRepository> repository = OpenGitRepository(files, candidate))
            return repository;
        if (parentOf(candidate) == candidate)
            break;
    }
    return std::nullopt;
}

GitConfigValues ReadGitConfig(std::string_view text, const std::string& home, GitConfigValues earlier)
{
    GitConfigValues values = std::move(earlier);
    std::string section;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            std::string_view header = line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1);
            // [section "subsection"] belongs to no key read here.
            section = header.find_first_of(" \t\"") == std::string_view::npos ? lowerAscii(trimmed(header)) : "";
            line = close == std::string_view::npos ? std::string_view() : trimmed(line.substr(close + 1));
            if (line.empty())
                continue;
        }
        const std::size_t equals = line.find('=');
        const std::string key = lowerAscii(trimmed(line.substr(0, equals)));
        const std::string value = equals == std::string_view::npos ? "" : configValue(line.substr(equals + 1));
        if (section == "core" && key == "excludesfile")
            values.excludesFile = expandHome(value, home);
        else if (section == "core" && key == "ignorecase")
            values.ignoreCase = configTrue(value, equals != std::string_view::npos);
        else if (section == "extensions" && key == "objectformat")
            values.objectFormat = lowerAscii(value);
    }
    return values;
}

GitUserPlaces GitUserPlacesFromEnvironment()
{
    const auto variable = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value == nullptr ? std::string() : std::string(value);
    };
    GitUserPlaces places{variable("HOME"), variable("XDG_CONFIG_HOME")};
#ifdef _WIN32
    if (places.home.empty())
        places.home = variable("USERPROFILE");
#endif
    return places;
}

namespace {

std::string xdgGitFile(const GitUserPlaces& places, std::string_view name)
{
    if (!places.xdgConfigHome.empty())
        return JoinNative(JoinNative(places.xdgConfigHome, "git"), name);
    if (places.home.empty())
        return {};
    return JoinNative(JoinNative(JoinNative(places.home, ".config"), "git"), name);
}

}  // namespace

GitConfigValues ReadUserGitConfig(FileSystem& files, const GitUserPlaces& places)
{
    GitConfigValues values;
    const std::string xdg = xdgGitFile(places, "config");
    if (!xdg.empty())
        if (const std::optional<std::string> text = readText(files, xdg))
            values = ReadGitConfig(*text, places.home, std::move(values));
    if (!places.home.empty())
        if (const std::optional<std::string> text = readText(files, JoinNative(places.home, ".gitconfig")))
            values = ReadGitConfig(*text, places.home, std::move(values));
    return values;
}

std::string DefaultUserExcludesFile(const GitUserPlaces& places) { return xdgGitFile(places, "ignore"); }

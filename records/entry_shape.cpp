#include "records/entry_shape.h"

#include "platform/paths.h"

#include <algorithm>
#include <map>

namespace {

// Whether candidate is name itself or the n-th name that nameFor gives it, for an n written
// in candidate as "(n)": only those few numbers need be tried.
template <typename NameFor>
bool IsNameOrNumbered(const std::string& candidate, const std::string& name, NameFor nameFor)
{
    if (candidate == name)
        return true;
    for (std::size_t open = candidate.find('('); open != std::string::npos; open = candidate.find('(', open + 1)) {
        const std::size_t close = candidate.find(')', open);
        if (close == std::string::npos || close == open + 1 || close - open > 6)
            continue;
        const std::string digits = candidate.substr(open + 1, close - open - 1);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int n = std::stoi(digits);
        if (n >= 2 && n <= kMaxNameAttempts && nameFor(name, n) == candidate)
            return true;
    }
    return false;
}

// Where "/" and "\\" both part names (Windows), either stands for the other.
std::string OneSeparator(std::string path, SeparatorStyle style)
{
    if (style == SeparatorStyle::Windows)
        std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool EndsWithFolder(const std::string& folder, const std::string& end, SeparatorStyle style)
{
    const std::string text = OneSeparator(folder, style), tail = OneSeparator(end, style);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::optional<std::string> BackupFault(const RecordEntry& entry, SeparatorStyle style)
{
    if (entry.replacedExisting)
        return "an edit over its original cannot have replaced another file";
    if (entry.backup.empty())
        return std::nullopt;  // a run without backups, which undo refuses as a whole
    if (entry.backup == entry.path)
        return "its backup is the file itself";
    const std::string name = FileNameOf(entry.path, style);
    if (!IsNameOrNumbered(FileNameOf(entry.backup, style), name,
                          [](const std::string& original, int n) { return BackupName(original, n); }))
        return "its backup is not named after the file";
    if (!EndsWithFolder(FolderPartOf(entry.backup, style), ParentFolderName(entry.path, style), style))
        return "its backup is not in a folder named as the file's folder";
    return std::nullopt;
}

std::optional<std::string> ResultFault(const RecordEntry& entry, SeparatorStyle style)
{
    if (!entry.backup.empty())
        return "it names a backup and a result, and a run makes one or the other";
    const std::string name = FileNameOf(entry.path, style);
    if (!IsNameOrNumbered(FileNameOf(entry.output, style), name,
                          [](const std::string& original, int n) { return ConflictNameWithin(original, n); }))
        return "its result is not named after the file";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> EntryShapeFault(const RecordEntry& entry, SeparatorStyle style)
{
    if (entry.path.empty() || entry.output.empty() || EndsWithSeparator(entry.path, style) ||
        EndsWithSeparator(entry.output, style))
        return "it names no file";
    if (!IsContentDigest(entry.hash, entry.before) || !IsContentDigest(entry.hash, entry.after))
        return std::string("its checksums are not ") + ContentHashName(entry.hash) + " digests";
    return entry.output == entry.path ? BackupFault(entry, style) : ResultFault(entry, style);
}

std::vector<std::optional<std::string>> RecordShapeFaults(const std::vector<RecordEntry>& entries, SeparatorStyle style)
{
    std::map<std::string, std::size_t> uses;  // how many entries name each path as path or output
    for (const RecordEntry& entry : entries) {
        ++uses[entry.path];
        if (entry.output != entry.path)
            ++uses[entry.output];
    }
    std::vector<std::optional<std::string>> faults;
    faults.reserve(entries.size());
    for (const RecordEntry& entry : entries) {
        std::optional<std::string> fault = EntryShapeFault(entry, style);
        if (!fault && (uses[entry.path] > 1 || (entry.output != entry.path && uses[entry.output] > 1)))
            fault = "another entry of the record names the same file";
        faults.push_back(std::move(fault));
    }
    return faults;
}

#pragma once

#include <functional>
#include <optional>
#include <string>

// Why a path that was to give rows gave none: the scan could not look into a folder,
// or a name it found (or one given to the list) is no file that a run could edit.
enum class ScanProblemKind { FolderUnreadable, FileUnreachable, PathTooLong, NotARegularFile, IsAFolder, NoSuchFile };

struct ScanProblem {
    std::string path;
    ScanProblemKind kind = ScanProblemKind::FolderUnreadable;
    std::string reason;  // the system's message, for FolderUnreadable and FileUnreachable
    bool operator==(const ScanProblem&) const = default;
};

// "the folder could not be read: Permission denied", "the path is too long", ...
std::string ScanProblemText(const ScanProblem& problem);

// What the system says of a path the scan could not use, asked only then (a listing with
// no entries, a listed name that is no regular file); none when nothing is wrong after
// all: the folder is empty, or the name is gone.
enum class ProbedAs { Folder, File };
using ScanProbe = std::function<std::optional<ScanProblem>(const std::string& path, ProbedAs as)>;
std::optional<ScanProblem> ProbeOnDisk(const std::string& path, ProbedAs as);

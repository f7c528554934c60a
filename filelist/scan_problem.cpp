#include "filelist/scan_problem.h"

#include "platform/file_system.h"
#include "platform/native_path.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string ScanProblemText(const ScanProblem& problem)
{
    switch (problem.kind) {
    case ScanProblemKind::FolderUnreadable: return "the folder could not be read: " + problem.reason;
    case ScanProblemKind::PathTooLong: return "the path is too long";
    case ScanProblemKind::NotARegularFile: return kNotRegularFileReason;
    case ScanProblemKind::IsAFolder: return "a folder, not a file";
    case ScanProblemKind::FileUnreachable: return "the file could not be reached: " + problem.reason;
    case ScanProblemKind::NoSuchFile: return kNoSuchFileReason;
    }
    return {};
}

namespace {

fs::path SystemPath(const std::string& path)
{
    fs::path native = NativePathOf(path);
#ifdef _WIN32
    // The file system reads long paths in their extended form; a probe without it would
    // find a limit the listing never met.
    const std::wstring& text = native.native();
    if (text.size() >= 200 && text.size() > 2 && text[1] == L':')
        native = fs::path(L"\\\\?\\" + text);
#endif
    return native;
}

}  // namespace

std::optional<ScanProblem> ProbeOnDisk(const std::string& path, ProbedAs as)
{
    std::error_code error;
    const fs::path native = SystemPath(path);
    if (as == ProbedAs::File) {
        const fs::file_type type = fs::status(native, error).type();
        if (type == fs::file_type::regular || type == fs::file_type::not_found)
            return std::nullopt;  // a file after all, or gone since it was listed
        if (!error)
            return ScanProblem{path, ScanProblemKind::NotARegularFile, {}};
    } else {
        fs::directory_iterator(native, error);
        if (!error || error == std::errc::no_such_file_or_directory)
            return std::nullopt;
    }
    if (error == std::errc::filename_too_long)
        return ScanProblem{path, ScanProblemKind::PathTooLong, {}};
    const ScanProblemKind kind = as == ProbedAs::Folder ? ScanProblemKind::FolderUnreadable : ScanProblemKind::FileUnreachable;
    return ScanProblem{path, kind, error.message()};
}

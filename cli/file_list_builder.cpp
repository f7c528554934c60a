#include "cli/file_list_builder.h"

#include "cli/input_file.h"
#include "platform/printable_text.h"
#include "cli/usage_error.h"
#include "filelist/normal_path.h"
#include "filelist/scan_setup.h"
#include "platform/paths.h"

#include <algorithm>
#include <iterator>

namespace {

// What stands at a path given to the list, when it is no file a run could edit.
std::optional<ScanProblem> NotAFile(const std::string& path, const FileSystem& files)
{
    if (PathTooLong(path))
        return ScanProblem{path, ScanProblemKind::PathTooLong, {}};
    if (files.fileExists(path))
        return std::nullopt;
    if (files.folderExists(path))
        return ScanProblem{path, ScanProblemKind::IsAFolder, {}};
    // Something the system can describe but that is no file: a pipe, a socket, a device.
    if (files.stampOf(path) || files.isLink(path))
        return ScanProblem{path, ScanProblemKind::NotARegularFile, {}};
    return ScanProblem{path, ScanProblemKind::NoSuchFile, {}};
}

// A file given in any spelling is listed once, under its absolute normal path; anything
// else is told, not listed, so that the run neither counts nor passes over it.
void AddPath(FileList& list, const std::string& given, FileSystem& files, std::vector<ScanProblem>& problems)
{
    const std::string path = NormalPathFromHere(given);
    if (std::optional<ScanProblem> problem = NotAFile(path, files))
        problems.push_back(std::move(*problem));
    else
        list.AddFile(path);
}

void AddListFile(const std::string& listFile, FileList& list, FileSystem& files, std::vector<ScanProblem>& problems)
{
    std::string text = ReadInputFile(files, listFile, "list file");
    // Editors on Windows start a UTF-8 file with a byte-order mark.
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // No file name holds a NUL; the system would see a different, shorter path.
        if (line.find('\0') != std::string::npos)
            throw UsageError("the list file " + listFile + " holds a path with a NUL character");
        if (!line.empty())
            AddPath(list, line, files, problems);
        start = end + 1;
    }
}

void ScanFolder(const ListStep& step, FileList& list, FileSystem& files, BuiltList& built)
{
    const ScanSetup setup = PrepareFolderScan(files, step.value, step.scan);
    if (setup.refusal)
        throw ScanRefused(std::string(ScanRefusalText(*setup.refusal)));
    FolderScanObserver quiet;
    FolderScan scan(files, list, quiet);
    FolderScanResult result = scan.run(NormalPathFromHere(step.value), setup.settings);
    built.problems.insert(built.problems.end(), std::make_move_iterator(result.problems.begin()),
                          std::make_move_iterator(result.problems.end()));
    if (result.leftOut.any())
        built.scanSummaries.push_back(
            EscapeControls(step.value) + ": " +
            ScanSummaryText(result.added, result.leftOut, setup.settings.Exclusions.MaxFileMegabytes));
}

std::size_t RowOf(const FileList& list, const std::string& option, const std::string& path)
{
    const std::size_t row = list.find(NormalPathFromHere(path));
    if (row == list.size())
        throw UsageError(option + ": no row of the list has the path " + EscapeControls(CutForEcho(path)));
    return row;
}

}  // namespace

BuiltList BuildFileList(const std::vector<ListStep>& steps, FileList& list, FileSystem& files)
{
    BuiltList built;
    std::optional<std::size_t>& firstSelected = built.firstSelected;
    for (const ListStep& step : steps) {
        switch (step.kind) {
        case ListStep::Kind::AddPath: AddPath(list, step.value, files, built.problems); break;
        case ListStep::Kind::AddList: AddListFile(step.value, list, files, built.problems); break;
        case ListStep::Kind::ScanFolder: ScanFolder(step, list, files, built); break;
        case ListStep::Kind::Uncheck: list.setChecked(RowOf(list, "--uncheck", step.value), false); break;
        case ListStep::Kind::Select: {
            // Rows are only ever appended, so a row's index stays its place in the list.
            const std::size_t row = RowOf(list, "--select", step.value);
            firstSelected = std::min(row, firstSelected.value_or(row));
            break;
        }
        }
    }
    return built;
}

#include "cli/file_list_builder.h"

#include "cli/input_file.h"
#include "cli/printable_text.h"
#include "cli/usage_error.h"
#include "filelist/normal_path.h"
#include "filelist/scan_setup.h"

#include <algorithm>

namespace {

// A file given in any spelling is listed once, under its absolute normal path.
void AddPath(FileList& list, const std::string& path) { list.AddFile(NormalPathFromHere(path)); }

void AddListFile(const std::string& listFile, FileList& list, FileSystem& files)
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
            AddPath(list, line);
        start = end + 1;
    }
}

void ScanFolder(const ListStep& step, FileList& list, FileSystem& files)
{
    const ScanSetup setup = PrepareFolderScan(files, step.value, step.scan);
    if (setup.refusal)
        throw ScanRefused(std::string(ScanRefusalText(*setup.refusal)));
    FolderScanObserver quiet;
    FolderScan scan(files, list, quiet);
    scan.run(NormalPathFromHere(step.value), setup.settings);
}

std::size_t RowOf(const FileList& list, const std::string& option, const std::string& path)
{
    const std::size_t row = list.find(NormalPathFromHere(path));
    if (row == list.size())
        throw UsageError(option + ": no row of the list has the path " + EscapeControls(CutForEcho(path)));
    return row;
}

}  // namespace

std::optional<std::size_t> BuildFileList(const std::vector<ListStep>& steps, FileList& list, FileSystem& files)
{
    std::optional<std::size_t> firstSelected;
    for (const ListStep& step : steps) {
        switch (step.kind) {
        case ListStep::Kind::AddPath: AddPath(list, step.value); break;
        case ListStep::Kind::AddList: AddListFile(step.value, list, files); break;
        case ListStep::Kind::ScanFolder: ScanFolder(step, list, files); break;
        case ListStep::Kind::Uncheck: list.setChecked(RowOf(list, "--uncheck", step.value), false); break;
        case ListStep::Kind::Select: {
            // Rows are only ever appended, so a row's index stays its place in the list.
            const std::size_t row = RowOf(list, "--select", step.value);
            firstSelected = std::min(row, firstSelected.value_or(row));
            break;
        }
        }
    }
    return firstSelected;
}

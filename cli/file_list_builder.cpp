#include "cli/file_list_builder.h"

#include "cli/usage_error.h"
#include "filelist/scan_setup.h"

#include <algorithm>

namespace {

void AddListFile(const std::string& listFile, FileList& list, FileSystem& files)
{
    std::string text;
    if (const IoStatus read = files.readFile(listFile, text); !read || !files.fileExists(listFile))
        throw UsageError("cannot read the list file " + listFile + (read ? "" : ": " + read.reason));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            list.AddFile(line);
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
    scan.run(step.value, setup.settings);
}

std::size_t RowOf(const FileList& list, const std::string& option, const std::string& path)
{
    const std::size_t row = list.find(path);
    if (row == list.size())
        throw UsageError(option + ": no row of the list has the path " + path);
    return row;
}

}  // namespace

std::optional<std::size_t> BuildFileList(const std::vector<ListStep>& steps, FileList& list, FileSystem& files)
{
    std::optional<std::size_t> firstSelected;
    for (const ListStep& step : steps) {
        switch (step.kind) {
        case ListStep::Kind::AddPath: list.AddFile(step.value); break;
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

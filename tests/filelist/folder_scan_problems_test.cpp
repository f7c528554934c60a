// What a folder scan cannot reach is told in its result, never passed over.

#include "filelist/folder_scan.h"
#include "platform/local_file_system.h"
#include "tests/fakes/scratch_folder.h"
#include "tests/fakes/unreachable_paths.h"
#include "tests/fakes/watched_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

using scratch::ProgramString;

class ProblemObserver final : public FolderScanObserver {
public:
    void problemFound(const ScanProblem& problem) override { seen.push_back(problem); }
    std::vector<ScanProblem> seen;
};

class FolderScanProblems : public testing::Test {
protected:
    std::string at(const std::string& relative) const { return scratch_.path(relative); }
    void makeFiles(const std::vector<std::string>& relatives) const
    {
        for (const std::string& relative : relatives)
            scratch_.write(relative, "x");
    }
    static std::vector<std::string> rowPaths(const FileList& list)
    {
        std::vector<std::string> out;
        for (const FileEntry& row : list.rows())
            out.push_back(row.Path);
        return out;
    }
    FolderScanSettings allFiles() const
    {
        FolderScanSettings settings;
        settings.TypeFilter = kTypeFilterAll;
        return settings;
    }

    scratch::ScratchFolder scratch_;
    const fs::path& root_ = scratch_.root();
};

TEST_F(FolderScanProblems, AFolderThatCannotBeReadIsAProblemOfTheResult)
{
    makeFiles({"a.htm", "locked/b.htm", "locked/deep/c.htm", "open/d.htm"});
    LocalFileSystem local;
    UnreachablePaths files(local);
    files.unreadableFolders[at("locked")] = "Permission denied";
    FileList list;
    ProblemObserver observer;
    FolderScan scan(files, list, observer, CanonicalFolder, files.probe());

    const FolderScanResult result = scan.run(ProgramString(root_), allFiles());
    std::vector<std::string> rows = rowPaths(list);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{at("a.htm"), at("open/d.htm")}));
    const std::vector<ScanProblem> expected = {{at("locked"), ScanProblemKind::FolderUnreadable, "Permission denied"}};
    EXPECT_EQ(result.problems, expected);
    EXPECT_EQ(observer.seen, expected) << "the window hears of it as the scan goes";
    EXPECT_EQ(result.added, 2u);
    EXPECT_EQ(ScanProblemText(result.problems.at(0)), "the folder could not be read: Permission denied");

    files.unreadableFolders[ProgramString(root_)] = "Permission denied";
    FileList none;
    const FolderScanResult whole = FolderScan(files, none, observer, CanonicalFolder, files.probe()).run(ProgramString(root_), allFiles());
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(whole.problems.size(), 1u) << "the scanned folder itself";
    EXPECT_EQ(whole.problems[0].path, ProgramString(root_));
}

TEST_F(FolderScanProblems, ANameThatIsNoRegularFileIsAProblemNotARow)
{
    makeFiles({"a.htm", "pipe.htm", "pipe.txt"});
    LocalFileSystem local;
    UnreachablePaths files(local);
    files.notRegularFiles = {at("pipe.htm"), at("pipe.txt")};
    FileList list;
    ProblemObserver observer;
    FolderScanSettings html;
    const FolderScanResult result = FolderScan(files, list, observer, CanonicalFolder, files.probe()).run(ProgramString(root_), html);
    EXPECT_EQ(rowPaths(list), std::vector<std::string>{at("a.htm")});
    EXPECT_EQ(result.problems, (std::vector<ScanProblem>{{at("pipe.htm"), ScanProblemKind::NotARegularFile, {}}}))
        << "a name the filters leave out is no problem";
    EXPECT_EQ(ScanProblemText(result.problems.at(0)), "not a regular file");
}

TEST_F(FolderScanProblems, OnlyAFileWithALongPathIsLookedAtBeyondTheListing)
{
    const std::string prefix = at("") + (at("").back() == '/' || at("").back() == '\\' ? "" : std::string(1, kNativeSeparator));
    ASSERT_LT(prefix.size() + 10, kLookAtPathsFrom);
    std::vector<std::string> names;
    for (std::size_t length : {kLookAtPathsFrom - 1, kLookAtPathsFrom, kLookAtPathsFrom + 1})
        names.push_back(std::string(length - prefix.size() - 4, 'n') + ".htm");
    makeFiles(names);
    LocalFileSystem local;
    WatchedFileSystem files(local);
    std::vector<std::string> looked;
    files.onFileLook = [&](const std::string& path) { looked.push_back(path); };
    FileList list;
    FolderScanObserver quiet;
    // Git's rules look for a repository and the user's config once per scan, not per file.
    FolderScanSettings settings = allFiles();
    settings.Exclusions.GitIgnore = GitIgnoreRules::Disregard;
    FolderScan(files, list, quiet).run(ProgramString(root_), settings);
    EXPECT_EQ(list.size(), 3u);
    std::vector<std::string> expected = {prefix + names[1], prefix + names[2]};
    std::sort(expected.begin(), expected.end());
    std::sort(looked.begin(), looked.end());
    EXPECT_EQ(looked, expected) << "the paths of 200 characters and more only";
}

TEST_F(FolderScanProblems, AnEmptyFolderIsNoProblemOnDisk)
{
    fs::create_directories(root_ / "empty");
    makeFiles({"a.htm"});
    LocalFileSystem files;
    FileList list;
    FolderScanObserver quiet;
    EXPECT_TRUE(FolderScan(files, list, quiet).run(ProgramString(root_), allFiles()).problems.empty());
    EXPECT_EQ(ProbeOnDisk(ProgramString(root_ / "empty"), ProbedAs::Folder), std::nullopt);
    EXPECT_EQ(ProbeOnDisk(ProgramString(root_ / "gone"), ProbedAs::Folder), std::nullopt) << "gone since listed";
    EXPECT_EQ(ProbeOnDisk(ProgramString(root_ / "a.htm"), ProbedAs::File), std::nullopt);
}

#ifndef _WIN32
TEST_F(FolderScanProblems, OnDiskAPipeIsNoFile)
{
    makeFiles({"a.htm"});
    ASSERT_EQ(mkfifo((root_ / "pipe.htm").c_str(), 0600), 0);
    LocalFileSystem files;
    FileList list;
    FolderScanObserver quiet;
    const FolderScanResult result = FolderScan(files, list, quiet).run(ProgramString(root_), FolderScanSettings{});
    EXPECT_EQ(rowPaths(list), std::vector<std::string>{at("a.htm")});
    EXPECT_EQ(result.problems,
              (std::vector<ScanProblem>{{at("pipe.htm"), ScanProblemKind::NotARegularFile, {}}}));
}

// Folders of 200-byte names nested below root, made relative to one another so that
// the deepest lie past the system's path limit; a page in each. Answers their paths.
std::vector<std::string> MakeTreePastThePathLimit(const fs::path& root, int levels)
{
    const std::string name(200, 'd');
    std::vector<std::string> pages;
    int folder = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    std::string path = root.string();
    for (int level = 0; level < levels && folder >= 0; ++level) {
        const int page = openat(folder, "p.htm", O_CREAT | O_WRONLY, 0600);
        close(page);
        pages.push_back(path + "/p.htm");
        mkdirat(folder, name.c_str(), 0700);
        const int next = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
        close(folder);
        folder = next;
        path += "/" + name;
    }
    close(folder);
    return pages;
}

TEST_F(FolderScanProblems, PastThePathLimitEveryPageIsARowOrUnderAProblem)
{
    const std::vector<std::string> pages = MakeTreePastThePathLimit(root_, 24);
    ASSERT_EQ(pages.size(), 24u);
    ASSERT_GT(pages.back().size(), 4096u);
    LocalFileSystem files;
    FileList list;
    FolderScanObserver quiet;
    const FolderScanResult result = FolderScan(files, list, quiet).run(root_.string(), FolderScanSettings{});

    ASSERT_FALSE(result.problems.empty());
    for (const ScanProblem& problem : result.problems)
        EXPECT_EQ(problem.kind, ScanProblemKind::PathTooLong) << problem.path.size() << " " << problem.reason;
    EXPECT_EQ(ScanProblemText(result.problems[0]), "the path is too long");
    for (const std::string& page : pages) {
        const bool row = list.find(page) != list.size();
        const bool told = std::any_of(result.problems.begin(), result.problems.end(), [&](const ScanProblem& p) {
            return page == p.path || page.starts_with(p.path + "/");
        });
        EXPECT_NE(row, told) << "a page of " << page.size() << " bytes is either a row or told, never both or neither";
        EXPECT_EQ(row, page.size() < 4096) << page.size();
    }
}
#endif

}  // namespace

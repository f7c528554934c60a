#include "filelist/extension_list.h"
#include "filelist/folder_scan.h"
#include "platform/temporary_name.h"
#include "tests/fakes/scratch_folder.h"
#include "tests/fakes/sorted_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using scratch::ProgramString;

// Keeps what the scan reports and can stop it at a chosen entry. The scan needs its observer when
// it is built, so a test sets the scan pointer afterwards; while that is null, no stop is
// requested.
class RecordingObserver final : public FolderScanObserver {
public:
    void folderStarted(const std::string& folder) override { folders.push_back(folder); }
    void beforeEntry() override
    {
        ++entries;
        // The count is at least 1 here, so the default stopAtEntry of 0 never matches.
        if (scan != nullptr && entries == stopAtEntry)
            scan->requestStop();
    }
    void fileAdded(const std::string& path, std::size_t scanAddedCount) override
    {
        added.push_back(path);
        counts.push_back(scanAddedCount);
    }

    FolderScan* scan = nullptr;
    int stopAtEntry = 0;
    int entries = 0;
    std::vector<std::string> folders;
    std::vector<std::string> added;
    std::vector<std::size_t> counts;
};

class FolderScanTest : public testing::Test {
protected:
    std::string root() const { return ProgramString(root_); }
    std::string at(const std::string& relative) const { return scratch_.path(relative); }

    void makeFiles(const std::vector<std::string>& relatives) const
    {
        for (const std::string& relative : relatives)
            scratch_.write(relative, "x");
    }

    std::vector<std::string> paths(const std::vector<std::string>& relatives) const
    {
        std::vector<std::string> out;
        for (const std::string& relative : relatives)
            out.push_back(at(relative));
        return out;
    }

    static std::vector<std::string> rowPaths(const FileList& list)
    {
        std::vector<std::string> out;
        for (const FileEntry& row : list.rows())
            out.push_back(row.Path);
        return out;
    }

    scratch::ScratchFolder scratch_;
    const fs::path& root_ = scratch_.root();
};

// The classic filters, which list hidden files as well.
FolderScanSettings settingsFor(int typeFilter, std::string nameFilter = "", std::string extensions = "")
{
    FolderScanSettings settings;
    settings.Exclusions.HiddenEntries = EntryChoice::Include;
    settings.TypeFilter = typeFilter;
    settings.NameFilter = std::move(nameFilter);
    settings.ExtensionList = std::move(extensions);
    return settings;
}

// Extensions match in any case, so "page.HTML" counts as html, but the name filter is
// case-sensitive: "index" finds "myindex.html" and not "Index.htm". It may match anywhere in the
// name, even across the dot. Only the last extension counts, which is why ".gz" finds
// "archive.tar.gz" while ".targz" finds nothing.
TEST_F(FolderScanTest, NameAndTypeFilters)
{
    // Index.htm has a folder of its own: beside index.htm the case-insensitive skip would hide one of them.
    makeFiles({".hidden.htm", "README", "a.asp", "archive.tar.gz", "b.php", "c.aspx", "caps/Index.htm", "index.htm",
               "myindex.html", "notes.txt", "page.HTML", "page.shtml"});

    struct Case { const char* name; FolderScanSettings settings; std::vector<std::string> expected; };
    const Case cases[] = {
        {"html", settingsFor(kTypeFilterHtml), {".hidden.htm", "caps/Index.htm", "index.htm", "myindex.html", "page.HTML"}},
        {"php", settingsFor(kTypeFilterPhp), {"b.php"}},
        {"text", settingsFor(kTypeFilterText), {"notes.txt"}},
        {"all", settingsFor(kTypeFilterAll),
         {".hidden.htm", "README", "a.asp", "archive.tar.gz", "b.php", "c.aspx", "caps/Index.htm", "index.htm",
          "myindex.html", "notes.txt", "page.HTML", "page.shtml"}},
        {"other asp,PHP", settingsFor(kTypeFilterOther, "", CleanExtensionList("asp,PHP").text), {"a.asp", "b.php"}},
        {"other gz", settingsFor(kTypeFilterOther, "", CleanExtensionList("gz").text), {"archive.tar.gz"}},
        {"other tar.gz loses its dot", settingsFor(kTypeFilterOther, "", CleanExtensionList("tar.gz").text), {}},
        {"name index, html", settingsFor(kTypeFilterHtml, "index"), {"index.htm", "myindex.html"}},
        {"name index, all", settingsFor(kTypeFilterAll, "index"), {"index.htm", "myindex.html"}},
        {"name not trimmed", settingsFor(kTypeFilterAll, " index"), {}},
        {"name page, html", settingsFor(kTypeFilterHtml, "page"), {"page.HTML"}},
        {"name page, all", settingsFor(kTypeFilterAll, "page"), {"page.HTML", "page.shtml"}},
        {"no extension, html", settingsFor(kTypeFilterHtml, "README"), {}},
        {"no extension, all", settingsFor(kTypeFilterAll, "README"), {"README"}},
        {"name spans the dot", settingsFor(kTypeFilterAll, "e.HT"), {"page.HTML"}},
        {"unknown type filter", settingsFor(5), {}},
    };
    for (const Case& c : cases) {
        // Each case gets a new list, as rows left from an earlier case would be skipped as
        // duplicates and lower the count.
        SortedFileSystem files;
        FileList list;
        RecordingObserver observer;
        FolderScan scan(files, list, observer);
        scan.run(root(), c.settings);
        EXPECT_EQ(rowPaths(list), paths(c.expected)) << c.name;
        EXPECT_EQ(scan.addedCount(), c.expected.size()) << c.name;
    }
}

// A subfolder is scanned in full at its place among the entries, before the next name in its
// parent. So "sub/deeper/c.htm" comes before "sub2/d.htm", and "z.htm" comes last although it lies
// in the top folder.
TEST_F(FolderScanTest, DepthFirstWithOrWithoutSubfolders)
{
    makeFiles({"a.htm", "sub/b.htm", "sub/deeper/c.htm", "sub/skip.txt", "sub2/d.htm", "z.htm"});

    struct Case { bool includeSubfolders; std::vector<std::string> rows; std::vector<std::string> folders; };
    const Case cases[] = {
        {true, {"a.htm", "sub/b.htm", "sub/deeper/c.htm", "sub2/d.htm", "z.htm"}, {"", "sub", "sub/deeper", "sub2"}},
        {false, {"a.htm", "z.htm"}, {""}},
    };
    for (const Case& c : cases) {
        SortedFileSystem files;
        FileList list;
        RecordingObserver observer;
        FolderScan scan(files, list, observer);
        FolderScanSettings settings;
        settings.IncludeSubfolders = c.includeSubfolders;
        scan.run(root(), settings);

        EXPECT_EQ(rowPaths(list), paths(c.rows)) << c.includeSubfolders;
        EXPECT_EQ(observer.added, paths(c.rows)) << c.includeSubfolders;
        // fileAdded reports a running total that includes the new row, so five rows give 1, 2, 3,
        // 4, 5.
        std::vector<std::size_t> counting(c.rows.size());
        for (std::size_t i = 0; i < counting.size(); ++i)
            counting[i] = i + 1;
        EXPECT_EQ(observer.counts, counting) << c.includeSubfolders;

        std::vector<std::string> folders;
        // An empty string in the case table stands for the top folder itself.
        for (const std::string& f : c.folders)
            folders.push_back(f.empty() ? root() : at(f));
        EXPECT_EQ(observer.folders, folders) << c.includeSubfolders;
        for (const FileEntry& row : list.rows())
            EXPECT_TRUE(row.Checked && row.Status == RowStatus::New) << row.Path;
    }
}

TEST_F(FolderScanTest, TrailingSeparatorGivesTheSameRows)
{
    makeFiles({"a.htm", "sub/b.htm"});
    const std::string sub = std::string("sub") + kNativeSeparator + "b.htm";

    // Windows takes "/" as well as its own separator; the rows get the folder's normal spelling.
    struct Case { std::string folder; std::string prefix; };
    const Case cases[] = {
        {root(), root() + kNativeSeparator},
        {root() + kNativeSeparator, root() + kNativeSeparator},
        {root() + "/", root() + kNativeSeparator},
    };
    for (const auto& [folder, prefix] : cases) {
        SortedFileSystem files;
        FileList list;
        RecordingObserver observer;
        FolderScan scan(files, list, observer);
        scan.run(folder, FolderScanSettings{});
        EXPECT_EQ(rowPaths(list), (std::vector<std::string>{prefix + "a.htm", prefix + sub})) << folder;
        ASSERT_FALSE(observer.folders.empty());
        EXPECT_EQ(observer.folders.front(), folder);  // shown as typed
    }
}

TEST_F(FolderScanTest, RowsDifferingOnlyInCaseFollowTheFileSystemsRule)
{
    // Zeta and zeta: the last letter folds like the others.
    makeFiles({"data/a.htm", "data/b.htm", "data/c.htm", "data/C.HTM", "data/Zeta.htm", "data/zeta.htm"});
    // Where case is ignored, the second file of each pair overwrites the first, leaving 4 entries
    // instead of 6.
    if (std::distance(fs::directory_iterator(root_ / "data"), fs::directory_iterator()) != 6)
        GTEST_SKIP() << "this file system cannot hold two names that differ only in case";
    FileList list;
    // This row is in the list before the scan and spells "data/a.htm" in another case. It shows
    // whether the scan compares new files with older rows as well as with its own.
    list.AddFile(at("Data/A.HTM"));
    SortedFileSystem files;
    RecordingObserver observer;
    FolderScan scan(files, list, observer);

    scan.run(root(), FolderScanSettings{});
#ifdef _WIN32
    // Of two files differing only in case, the one listed first is kept.
    EXPECT_EQ(rowPaths(list), paths({"Data/A.HTM", "data/C.HTM", "data/Zeta.htm", "data/b.htm"}));
    EXPECT_EQ(scan.addedCount(), 3u);
    EXPECT_EQ(observer.added, paths({"data/C.HTM", "data/Zeta.htm", "data/b.htm"}));
#else
    // Names are case-sensitive here: a.htm and C.HTM, Zeta.htm and zeta.htm are files of their own.
    EXPECT_EQ(rowPaths(list), paths({"Data/A.HTM", "data/C.HTM", "data/Zeta.htm", "data/a.htm", "data/b.htm",
                                     "data/c.htm", "data/zeta.htm"}));
    // The row added by hand is not counted: the list holds 7 rows, and the scan added 6 of them.
    EXPECT_EQ(scan.addedCount(), 6u);
#endif
    const std::size_t rows = list.size();

    // A second scan finds only rows already there; its count starts again from 0.
    scan.run(root(), FolderScanSettings{});
    EXPECT_EQ(list.size(), rows);
    EXPECT_EQ(scan.addedCount(), 0u);
}

#ifndef _WIN32
// POSIX spellings, and links as POSIX systems make them.
TEST_F(FolderScanTest, EverySpellingOfTheFolderGivesTheSameAbsoluteRows)
{
    makeFiles({"site/a.htm", "site/sub/b.htm"});
    const std::vector<std::string> expected = paths({"site/a.htm", "site/sub/b.htm"});
    // The current folder belongs to the whole process, so it is saved here and put back after the
    // loop; later tests and the removal of the temporary folder should not run from inside it.
    const fs::path here = fs::current_path();
    fs::current_path(root_);
    // Relative spellings resolve against the current folder, while the expected rows are absolute.
    // "site/sub/.." also needs "site/sub" to exist, which the second file ensures.
    for (const std::string& folder : {std::string("site"), std::string("./site/"), std::string("site/sub/.."),
                                      at("site/../site"), at("site")}) {
        SortedFileSystem files;
        FileList list;
        RecordingObserver observer;
        FolderScan scan(files, list, observer);
        scan.run(folder, FolderScanSettings{});
        EXPECT_EQ(rowPaths(list), expected) << folder;
    }
    fs::current_path(here);
}

TEST_F(FolderScanTest, TemporariesAndLinksToFilesOutsideAreNotListed)
{
    // A user's file may look like a temporary; only the names a save makes are skipped.
    makeFiles({"site/a.htm", "site/" + TemporaryName(1), "site/" + TemporaryName(2, kJournalSuffix),
               "site/.qb-Ab12Cd.tmp", "site/.qb-x.htm", "secret/s.htm"});
    fs::create_symlink(root_ / "secret/s.htm", root_ / "site/out.htm");
    fs::create_symlink(root_ / "site/a.htm", root_ / "site/in.htm");
    fs::create_symlink(root_ / "site/none.htm", root_ / "site/dangling.htm");
    SortedFileSystem files;
    FileList list;
    RecordingObserver observer;
    FolderScan scan(files, list, observer);
    scan.run(at("site"), settingsFor(kTypeFilterAll));
    EXPECT_EQ(rowPaths(list), paths({"site/.qb-Ab12Cd.tmp", "site/.qb-x.htm", "site/a.htm", "site/in.htm"}));
}
#endif

TEST_F(FolderScanTest, StopEndsTheScanAtEveryDepthAndKeepsTheRowsFound)
{
    // Entries in scan order: 1 a.htm, 2 b.htm, 3 sub, 4 sub/c.htm, 5 sub/d.htm, 6 z.htm.
    makeFiles({"a.htm", "b.htm", "sub/c.htm", "sub/d.htm", "z.htm"});

    struct Case { int stopAtEntry; std::vector<std::string> rows; };
    // The observer is called before an entry is handled, so a stop at entry 2 keeps only entry 1.
    // Stops at 4 and 5 fall inside "sub" and must end the parent folder too, or "z.htm" would
    // appear. There is no seventh entry, so the last case runs to the end.
    const Case cases[] = {
        {1, {}},
        {2, {"a.htm"}},
        {4, {"a.htm", "b.htm"}},
        {5, {"a.htm", "b.htm", "sub/c.htm"}},
        {6, {"a.htm", "b.htm", "sub/c.htm", "sub/d.htm"}},
        {7, {"a.htm", "b.htm", "sub/c.htm", "sub/d.htm", "z.htm"}},
    };
    for (const Case& c : cases) {
        SortedFileSystem files;
        FileList list;
        RecordingObserver observer;
        FolderScan scan(files, list, observer);
        observer.scan = &scan;
        observer.stopAtEntry = c.stopAtEntry;
        scan.run(root(), FolderScanSettings{});

        EXPECT_EQ(rowPaths(list), paths(c.rows)) << "stop at " << c.stopAtEntry;
        EXPECT_EQ(scan.addedCount(), c.rows.size()) << "stop at " << c.stopAtEntry;
        EXPECT_EQ(scan.stopRequested(), c.stopAtEntry <= 6) << "stop at " << c.stopAtEntry;
        EXPECT_FALSE(scan.running());

        // The next run clears the stop and adds what is still missing.
        observer.scan = nullptr;
        // The observer's entry count carries on from the first run. In the last case it stands at
        // 6, so the first entry of this run is number 7 and would request a stop if the scan
        // pointer were still set.
        scan.run(root(), FolderScanSettings{});
        EXPECT_FALSE(scan.stopRequested());
        EXPECT_EQ(list.size(), 5u) << "stop at " << c.stopAtEntry;
        EXPECT_EQ(scan.addedCount(), 5u - c.rows.size()) << "stop at " << c.stopAtEntry;
    }
}

// The nested run asks for all file types, so "c.txt" would appear in the list if it were carried
// out. Ignoring it also prevents endless recursion, since a nested scan would call beforeEntry
// again. The final count of 2 shows that the ignored call did not reset the outer scan's total.
TEST_F(FolderScanTest, SecondRunWhileScanningIsIgnored)
{
    makeFiles({"a.htm", "b.htm", "c.txt"});
    // A second Load pressed while the first scan handles events.
    struct ReloadingObserver final : FolderScanObserver {
        FolderScan* scan = nullptr;
        std::string folder;
        bool sawRunning = false;
        void beforeEntry() override
        {
            sawRunning = scan->running();
            FolderScanSettings allFiles;
            allFiles.TypeFilter = kTypeFilterAll;
            scan->run(folder, allFiles);
        }
    } observer;
    SortedFileSystem files;
    FileList list;
    FolderScan scan(files, list, observer);
    observer.scan = &scan;
    observer.folder = root();
    EXPECT_FALSE(scan.running());
    scan.run(root(), FolderScanSettings{});
    EXPECT_TRUE(observer.sawRunning);
    EXPECT_FALSE(scan.running());
    EXPECT_EQ(rowPaths(list), paths({"a.htm", "b.htm"}));
    EXPECT_EQ(scan.addedCount(), 2u);
}

TEST_F(FolderScanTest, LinkBackUpTheTreeEnds)
{
    makeFiles({"a.htm", "sub/b.htm", "outside/o.htm"});
    std::error_code linkError;
    fs::create_directory_symlink(root_, root_ / "sub" / "up", linkError);
    if (linkError)
        GTEST_SKIP() << "this system cannot create a symbolic link: " << linkError.message();
    fs::create_directory_symlink(root_ / "outside", root_ / "sub" / "elsewhere");
    fs::create_symlink(root_ / "outside" / "o.htm", root_ / "sub" / "linked.htm");
    const std::vector<std::string> expected = paths({"a.htm", "outside/o.htm", "sub/b.htm", "sub/linked.htm"});

    // Links seen as links are not followed.
    {
        SortedFileSystem files;
        FileList list;
        RecordingObserver observer;
        FolderScan scan(files, list, observer);
        scan.run(root(), FolderScanSettings{});
        EXPECT_EQ(rowPaths(list), expected);
        EXPECT_EQ(observer.folders, (std::vector<std::string>{root(), at("outside"), at("sub")}));
    }
    // Links that look like plain folders (as junctions may) are caught by the folder's identity.
    {
        SortedFileSystem files(SortedFileSystem::Links::Hidden);
        FileList list;
        RecordingObserver observer;
        FolderScan scan(files, list, observer);
        scan.run(root(), FolderScanSettings{});
        EXPECT_EQ(rowPaths(list), expected);
        EXPECT_EQ(observer.folders, (std::vector<std::string>{root(), at("outside"), at("sub")}));
        EXPECT_EQ(files.listings, 3);
    }
}

TEST_F(FolderScanTest, NamesBeyondAsciiAreListedAsTheyAreAndCanBeRead)
{
    // The names are written as UTF-8 bytes so that the test does not depend on the encoding of the
    // source. The last one starts with byte 0xD0 and therefore sorts after "sub".
    const std::vector<std::string> names = {"caf\xC3\xA9.html", "sub/\xE2\x82\xACuro.html",
                                            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.html"};
    makeFiles(names);
    SortedFileSystem files;
    FileList list;
    RecordingObserver observer;
    FolderScan scan(files, list, observer);
    scan.run(root(), FolderScanSettings{});
    EXPECT_EQ(rowPaths(list), paths({"caf\xC3\xA9.html", "sub/\xE2\x82\xACuro.html",
                                     "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.html"}));
    // Reading each row back shows that its text still works as a path, not just that it compares
    // equal to the expected bytes.
    for (const std::string& path : rowPaths(list)) {
        std::string bytes;
        EXPECT_TRUE(files.readFile(path, bytes)) << path;
        EXPECT_EQ(bytes, "x") << path;
        EXPECT_TRUE(files.fileExists(path)) << path;
    }
    EXPECT_TRUE(files.folderExists(at("sub")));
}

TEST_F(FolderScanTest, UnreadableFolderAddsNothing)
{
    SortedFileSystem files;
    FileList list;
    RecordingObserver observer;
    FolderScan scan(files, list, observer);
    // The folder was never created. The scan must return normally, with no entry offered to the
    // observer.
    scan.run(at("missing"), FolderScanSettings{});
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(scan.addedCount(), 0u);
    EXPECT_EQ(observer.entries, 0);
}

TEST(NextScanProgress, WrapsFromTheMaximumToOne)
{
    struct Case { int position; int next; };
    // The position after 500 is 1 and not 0, so 0 occurs only as a starting value.
    const Case cases[] = {{0, 1}, {1, 2}, {499, 500}, {500, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(NextScanProgress(c.position), c.next) << c.position;
}

}  // namespace

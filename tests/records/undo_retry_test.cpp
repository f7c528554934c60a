// Undo that fails, in whole or in part, and is run again; undo of big files in pieces.

#include "platform/sha256.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/records/undo_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

using namespace review_test;

// Reads through the system's files, noting the largest piece handed on; a test can make the
// n-th read of a path fail after its first piece, or hand on other bytes.
class WatchedReader final : public PieceReader {
public:
    IoStatus read(const std::string& path, const PieceLimits& limits, const ByteSink& sink) override
    {
        const int read = ++reads[path];
        const bool cut = failingRead.first == path && failingRead.second == read;
        const bool swap = swappedRead.first == path && swappedRead.second == read;
        bool first = true;
        IoStatus status = inner_.read(path, limits, [&](std::string_view piece) {
            largestPiece = std::max(largestPiece, piece.size());
            if (cut && !first)
                return;
            first = false;
            sink(swap ? std::string(piece.size(), 'x') : std::string(piece));
        });
        if (cut)
            return IoStatus::Failed("Input/output error");
        return status;
    }

    std::map<std::string, int> reads;
    std::pair<std::string, int> failingRead, swappedRead;
    std::size_t largestPiece = 0;

private:
    LocalPieceReader inner_;
};

class UndoRetryTest : public UndoFixture {
protected:
    std::vector<std::string> fiveFiles()
    {
        std::vector<std::string> paths;
        for (int i = 0; i < 5; ++i)
            paths.push_back(write("tree/f" + std::to_string(i) + ".txt", "file " + std::to_string(i) + " cat\n"));
        return paths;
    }
    static std::size_t Count(const std::vector<UndoItem>& items, UndoAction action)
    {
        return static_cast<std::size_t>(
            std::count_if(items.begin(), items.end(), [action](const UndoItem& item) { return item.action == action; }));
    }
};

TEST_F(UndoRetryTest, AnUndoOnAFullDiskCanBeRunAgainOnceThereIsSpace)
{
    const std::vector<std::string> paths = fiveFiles();
    const std::string record = runRecorded(paths);
    FaultyFileSystem full(files);
    full.failEverySave = true;
    full.reason = "No space left on device";

    const UndoPlan failed = UndoRun(UndoAccess{full, reader}, record);
    ASSERT_EQ(failed.kind, UndoPlan::Kind::Ready);
    ASSERT_EQ(failed.items.size(), paths.size());
    for (const UndoItem& item : failed.items) {
        EXPECT_EQ(item.action, UndoAction::Kept);
        EXPECT_EQ(item.reason, "No space left on device");
    }
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(read(paths[i]), "file " + std::to_string(i) + " dog\n");

    const UndoPlan done = UndoRun(access, record);
    ASSERT_EQ(done.kind, UndoPlan::Kind::Ready) << UndoRefusalText(done);
    EXPECT_EQ(Count(done.items, UndoAction::Restored), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(read(paths[i]), "file " + std::to_string(i) + " cat\n");
    EXPECT_EQ(UndoRun(access, record).kind, UndoPlan::Kind::AlreadyUndone);
}

TEST_F(UndoRetryTest, APartialUndoMarksWhatItDidAndTheNextDoesTheRest)
{
    const std::vector<std::string> paths = fiveFiles();
    const std::string record = runRecorded(paths);
    FaultyFileSystem faulty(files);
    faulty.failWrites = {paths[1], paths[3]};

    const UndoPlan first = UndoRun(UndoAccess{faulty, reader}, record);
    EXPECT_EQ(Count(first.items, UndoAction::Restored), 3u);
    EXPECT_EQ(Count(first.items, UndoAction::Kept), 2u);
    EXPECT_EQ(first.markFailure, "");

    // The next undo names only the two left, and puts them back.
    const UndoPlan second = UndoRun(access, record);
    ASSERT_EQ(second.kind, UndoPlan::Kind::Ready);
    EXPECT_EQ(Lines(second.items), (std::vector<std::string>{"Restored " + paths[1], "Restored " + paths[3]}));
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(read(paths[i]), "file " + std::to_string(i) + " cat\n");
    EXPECT_EQ(UndoRun(access, record).kind, UndoPlan::Kind::AlreadyUndone);
}

TEST_F(UndoRetryTest, ARecordThatCannotBeMarkedSaysSoAndTheNextUndoFindsTheFilesPutBack)
{
    const std::vector<std::string> paths = fiveFiles();
    const std::string record = runRecorded(paths);
    FaultyFileSystem faulty(files);
    faulty.failWrites = {record};
    faulty.reason = "No space left on device";

    const UndoPlan done = UndoRun(UndoAccess{faulty, reader}, record);
    EXPECT_EQ(Count(done.items, UndoAction::Restored), paths.size());
    EXPECT_EQ(done.markFailure, "No space left on device");
    const UndoPlan again = UndoRun(access, record);
    ASSERT_EQ(again.kind, UndoPlan::Kind::Ready);
    EXPECT_FALSE(UndoKeptAny(again.items)) << ::testing::PrintToString(Lines(again.items));
    EXPECT_EQ(UndoRun(access, record).kind, UndoPlan::Kind::AlreadyUndone);
}

TEST_F(UndoRetryTest, ABigFileIsRestoredAPieceAtATimeAndNeverReadWhole)
{
    std::string before(3 << 20, 'a');
    for (std::size_t i = 0; i < before.size(); i += 4096)
        before.replace(i, 4, "cat ");
    const std::string path = write("tree/big.txt", before);
    const std::string record = runRecorded({path});
    std::string reason;
    const std::optional<RunRecord> made = ReadRunRecord(files, record, reason);
    ASSERT_TRUE(made && made->entries.size() == 1) << reason;

    // Whole-file reads of the file and of its backup fail: only the reads in pieces work.
    FaultyFileSystem faulty(files);
    faulty.failReads = {path, made->entries[0].backup};
    WatchedReader watched;
    constexpr std::size_t kPiece = 64 << 10;
    const UndoPlan done = UndoRun(UndoAccess{faulty, watched, kRecordReadLimits, kPiece}, record);
    EXPECT_EQ(Lines(done.items), std::vector<std::string>{"Restored " + path});
    EXPECT_TRUE(read(path) == before);
    EXPECT_EQ(watched.largestPiece, kPiece);
}

TEST_F(UndoRetryTest, ABackupThatFailsOrChangesDuringTheCopyNeverTakesTheFilesPlace)
{
    struct Case {
        const char* name;
        bool swap;  // the backup's bytes change, or its read fails part way
        const char* reason;
    };
    for (const Case& c : {Case{"read fails", false, "Input/output error"},
                          Case{"bytes change", true, "its backup is missing or no longer holds the original"}}) {
        fs::remove_all(root);
        fs::create_directories(root / "tree");
        const std::string path = write("tree/a.txt", std::string(200 << 10, 'c') + " cat\n");
        const std::string record = runRecorded({path});
        const std::string edited = read(path);
        std::string reason;
        const std::string backup = ReadRunRecord(files, record, reason)->entries[0].backup;

        WatchedReader watched;
        // The plan reads the backup first; the second read is the copy.
        (c.swap ? watched.swappedRead : watched.failingRead) = {backup, 2};
        const UndoPlan done = UndoRun(UndoAccess{files, watched, kRecordReadLimits, 64 << 10}, record);
        EXPECT_EQ(Lines(done.items), std::vector<std::string>{"Kept " + path + ": " + c.reason}) << c.name;
        EXPECT_TRUE(read(path) == edited) << c.name;
        EXPECT_EQ(UndoRun(access, record).items.size(), 1u) << c.name << ": not marked, so undo can be run again";
        EXPECT_EQ(read(path), std::string(200 << 10, 'c') + " cat\n") << c.name;
    }
}

}  // namespace

// What undo reads: regular files only, never more than a piece at a time, records only up
// to their limit.

#include "tests/records/undo_fixture.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using namespace review_test;

class UndoReadsTest : public UndoFixture {
protected:
    // The pieces a read hands on, or its failure's reason.
    std::vector<std::size_t> piecesOf(const std::string& path, const PieceLimits& limits, std::string& reason)
    {
        std::vector<std::size_t> pieces;
        const IoStatus read = reader.read(path, limits, [&](std::string_view piece) { pieces.push_back(piece.size()); });
        reason = read.reason;
        return pieces;
    }
};

TEST_F(UndoReadsTest, AFileIsHandedOnInPiecesOfAtMostThePieceSize)
{
    constexpr std::size_t kPiece = 16;
    struct Case {
        std::size_t size;
        std::vector<std::size_t> pieces;
    };
    for (const Case& c : {Case{0, {}}, Case{kPiece - 1, {kPiece - 1}}, Case{kPiece, {kPiece}},
                          Case{kPiece + 1, {kPiece, 1}}, Case{3 * kPiece, {kPiece, kPiece, kPiece}}}) {
        const std::string path = write("f.bin", std::string(c.size, 'x'));
        std::string reason;
        EXPECT_EQ(piecesOf(path, {kPiece, 1 << 20}, reason), c.pieces) << c.size << " bytes: " << reason;
        EXPECT_EQ(reason, "") << c.size;
    }
}

TEST_F(UndoReadsTest, AFilePastTheLimitIsNotRead)
{
    constexpr std::uint64_t kLimit = 100;
    for (const std::uint64_t size : {kLimit - 1, kLimit, kLimit + 1}) {
        const std::string path = write("f.bin", std::string(size, 'x'));
        std::string reason;
        const std::vector<std::size_t> pieces = piecesOf(path, {4096, kLimit}, reason);
        if (size <= kLimit) {
            EXPECT_EQ(reason, "") << size;
            EXPECT_EQ(pieces, std::vector<std::size_t>{size}) << size;
        } else {
            EXPECT_EQ(reason, kFileTooLargeReason) << size;
            EXPECT_TRUE(pieces.empty()) << size;
        }
    }
}

TEST_F(UndoReadsTest, ARecordIsReadOnlyUpToItsLimit)
{
    const std::string a = write("tree/a.txt", "a cat\n");
    const std::string record = runRecorded({a});
    const std::uint64_t size = fs::file_size(record);
    for (const std::uint64_t limit : {size - 1, size, size + 1}) {
        UndoAccess bounded{files, reader, {64, limit}};
        const UndoPlan plan = PlanUndo(bounded, record);
        if (limit < size) {
            EXPECT_EQ(plan.kind, UndoPlan::Kind::Unreadable) << limit;
            EXPECT_EQ(UndoRefusalText(plan), std::string("The run record cannot be read: ") + kFileTooLargeReason);
        } else {
            EXPECT_EQ(Lines(plan.items), std::vector<std::string>{"Restored " + a}) << limit;
        }
    }
    EXPECT_EQ(kRecordReadLimits.maxFileBytes, kMaxRecordBytes);
    EXPECT_EQ(read(a), "a dog\n") << "a plan changes nothing";
}

#ifndef _WIN32
TEST_F(UndoReadsTest, OnlyRegularFilesAreRead)
{
    const std::string fifo = (root / "fifo.json").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = (root / "zero.json").string();
    fs::create_symlink("/dev/zero", zero);
    fs::create_directories(root / "folder.json");
    for (const std::string& path : {fifo, zero, (root / "folder.json").string()}) {
        std::string reason;
        EXPECT_TRUE(piecesOf(path, {}, reason).empty()) << path;
        EXPECT_EQ(reason, kNotRegularFileReason) << path;
        const UndoPlan plan = PlanUndo(access, path);
        EXPECT_EQ(plan.kind, UndoPlan::Kind::Unreadable) << path;
        EXPECT_EQ(UndoRefusalText(plan), std::string("The run record cannot be read: ") + kNotRegularFileReason);
    }

    // A journal that is no regular file is never opened, so the record's own entries stand.
    const std::string a = write("tree/a.txt", "a cat\n");
    const std::string record = runRecorded({a});
    ASSERT_EQ(mkfifo(JournalPathOf(record).c_str(), 0600), 0);
    EXPECT_EQ(Lines(PlanUndo(access, record).items), std::vector<std::string>{"Restored " + a});
}
#endif

}  // namespace

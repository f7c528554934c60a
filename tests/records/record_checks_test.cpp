// Records whose text was changed, by hand or by damage, and entries no run makes: undo
// acts on none of them.

#include "platform/sha256.h"
#include "records/record_text.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/records/undo_fixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>

namespace {

using namespace review_test;

class RecordChecksTest : public UndoFixture {
protected:
    // Three files edited over their originals, with backups; the record's path.
    std::string threeFileRun()
    {
        for (const char* name : {"f1.html", "f2.html", "f3.html"})
            paths.push_back(write(std::string("tree/") + name, std::string(name) + " cat\n"));
        return runRecorded(paths);
    }
    void replaceIn(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = read(file);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        write(fs::relative(file, root).string(), text);
    }
    std::vector<std::string> paths;
};

TEST_F(RecordChecksTest, ARecordChangedByHandIsRefusedWhole)
{
    const std::string record = threeFileRun();
    const auto after = snapshot(root);
    // The attack that once removed an edited original: its entry's path no longer is its output.
    const std::string changed = paths[2].substr(0, paths[2].size() - 1) + "X";
    replaceIn(record, "\"path\":" + nlohmann::json(paths[2]).dump(), "\"path\":" + nlohmann::json(changed).dump());

    const UndoPlan done = UndoRun(access, record);
    EXPECT_EQ(done.kind, UndoPlan::Kind::Damaged);
    EXPECT_EQ(UndoRefusalText(done),
              "The run record is damaged (its checksum does not match), so nothing of it is undone; nothing was changed.");
    const std::string listed = (root / "Runs" / fs::path(record).filename()).string();
    auto now = snapshot(root);
    EXPECT_EQ(now.erase(listed), 1u);
    auto expected = after;
    expected.erase(listed);
    EXPECT_EQ(now, expected) << "no file was touched";
}

TEST_F(RecordChecksTest, ADamagedJournalLineIsRefusedAndTheOthersAreUndone)
{
    const std::string a = write("tree/a.txt", "a dog\n"), b = write("tree/b.txt", "b dog\n");
    write("backups/tree/a.txt", "a cat\n");
    write("backups/tree/b.txt", "b cat\n");
    std::string record;
    {
        RunRecordFolder recorder(files, runs());
        ASSERT_TRUE(recorder.startRecord());
        for (const std::string& path : {a, b}) {
            const std::string name = fs::path(path).filename().string();
            const std::string letter = name.substr(0, 1);
            ASSERT_TRUE(recorder.noted({path, path, (root / "backups/tree" / name).string(),
                                        Sha256Hex(letter + " cat\n"), Sha256Hex(letter + " dog\n"), false,
                                        path == a ? 0u : 1u}));
        }
        record = recorder.recordPath();
    }  // killed before its end: the journal holds both files
    replaceIn(JournalPathOf(record), "b.txt\",\"row\"", "a.txt\",\"row\"");

    const UndoPlan done = UndoRun(access, record);
    ASSERT_EQ(done.kind, UndoPlan::Kind::Ready);
    EXPECT_EQ(Lines(done.items),
              (std::vector<std::string>{"Restored " + a, "Kept " + JournalPathOf(record) +
                                                             ": a line of this journal fails its checksum or is no "
                                                             "entry; nothing of it was undone"}));
    EXPECT_EQ(read(a), "a cat\n");
    EXPECT_EQ(read(b), "b dog\n") << "the damaged line's file is left alone";
    EXPECT_TRUE(UndoKeptAny(done.items));

    // The mark kept what it undid; the damaged line stays in the journal and is named again.
    const UndoPlan again = UndoRun(access, record);
    ASSERT_EQ(again.kind, UndoPlan::Kind::Ready);
    ASSERT_EQ(again.items.size(), 1u);
    EXPECT_EQ(again.items[0].path, JournalPathOf(record));
}

// Two random bit flips anywhere in a record or a journal line: what is read is refused, or
// is exactly what was written (a flip that leaves the same JSON, such as a space for a tab).
TEST_F(RecordChecksTest, BitFlipsNeverYieldAnEntryThatWasNotWritten)
{
    const std::string recordPath = threeFileRun();
    const std::string text = read(recordPath);
    MemoryFileSystem memory;
    FileSystemPieceReader memoryReader(memory);
    memory.addFolder("/r");
    memory.addFile("/r/x.json", text);
    const RecordRead original = ReadRecordFile(memory, memoryReader, "/r/x.json");
    ASSERT_EQ(original.kind, RecordRead::Kind::Read);
    ASSERT_EQ(original.record.entries.size(), 3u);
    const std::string line = EntryLine(original.record.entries[2]);

    std::mt19937 random(2026);
    int refused = 0;
    constexpr int kTrials = 3000;
    for (int trial = 0; trial < kTrials; ++trial) {
        std::string flipped = text;
        for (int flip = 0; flip < 2; ++flip)
            flipped[random() % flipped.size()] ^= static_cast<char>(1 << (random() % 8));
        memory.addFile("/r/x.json", flipped);
        const RecordRead read = ReadRecordFile(memory, memoryReader, "/r/x.json");
        if (read.kind != RecordRead::Kind::Read)
            ++refused;
        else
            EXPECT_EQ(read.record.entries, original.record.entries) << "trial " << trial << ":\n" << flipped;

        std::string flippedLine = line;
        for (int flip = 0; flip < 2; ++flip)
            flippedLine[random() % flippedLine.size()] ^= static_cast<char>(1 << (random() % 8));
        const ReadEntry entry = EntryFromLine(flippedLine);
        if (entry.entry && entry.check == CheckState::Passed) {
            EXPECT_EQ(*entry.entry, original.record.entries[2]) << "trial " << trial << ": " << flippedLine;
        }
    }
    EXPECT_GT(refused, kTrials * 9 / 10);
}

TEST_F(RecordChecksTest, ARecordWhoseCheckWasTakenOutIsNotTakenForAnOldOne)
{
    const std::string record = threeFileRun();
    std::string text = read(record);
    const std::size_t check = text.find("\"check\": \"");
    ASSERT_NE(check, std::string::npos);
    text.erase(check, text.find('\n', check) + 1 - check);  // its lines still carry theirs
    write(fs::relative(record, root).string(), text);
    EXPECT_EQ(PlanUndo(access, record).kind, UndoPlan::Kind::Damaged);

    text.replace(text.find("\"files\""), 7, "\"filez\"");  // a key no record has
    write(fs::relative(record, root).string(), text);
    const UndoPlan plan = PlanUndo(access, record);
    EXPECT_EQ(plan.kind, UndoPlan::Kind::Unreadable);
    EXPECT_EQ(UndoRefusalText(plan), "The run record cannot be read: not a run record");
}

// Records written before records had checksums: each entry is held to what a run makes.
class OldRecordTest : public UndoFixture {
protected:
    struct Case {
        const char* name;
        std::string path, output, backup;  // relative to root; empty backup for none
        bool replacedExisting = false;
        std::string fault = {};  // empty: the entry is undone
    };
    static nlohmann::json OldEntry(const std::string& path, const std::string& output, const std::string& backup,
                                   bool replacedExisting, std::size_t row)
    {
        nlohmann::json entry{{"path", path}, {"output", output}, {"row", row},
                             {"sha256Before", Sha256Hex("old cat\n")}, {"sha256After", Sha256Hex("new dog\n")}};
        if (!backup.empty())
            entry["backup"] = backup;
        if (replacedExisting)
            entry["replacedExisting"] = true;
        return entry;
    }
};

TEST_F(OldRecordTest, EntriesNoRunMakesAreKeptAndNamedAndTheRestIsUndone)
{
    const std::vector<Case> cases = {
        {"over its original with a backup", "tree/a.html", "tree/a.html", "backups/1214/tree/a.html"},
        {"a numbered backup", "tree/n.html", "tree/n.html", "backups/1214/tree/n(2).html"},
        {"a result named after it", "tree/r.html", "results/tree/r.html", ""},
        {"a numbered result", "tree/q.html", "results/q(3).html", ""},
        {"a backup and a result", "tree/f3.htmX", "tree/f3.html", "backups/1214/tree/f3.html", false,
         "it names a backup and a result, and a run makes one or the other"},
        {"a result not named after it", "tree/g.htmX", "tree/g.html", "", false, "its result is not named after the file"},
        {"a backup named otherwise", "tree/h.html", "tree/h.html", "backups/1214/tree/x.html", false,
         "its backup is not named after the file"},
        {"a backup in another folder", "tree/i.html", "tree/i.html", "backups/1214/other/i.html", false,
         "its backup is not in a folder named as the file's folder"},
        {"its own backup", "tree/j.html", "tree/j.html", "tree/j.html", false, "its backup is the file itself"},
        {"an original that replaced a file", "tree/k.html", "tree/k.html", "backups/1214/tree/k.html", true,
         "an edit over its original cannot have replaced another file"},
        {"an original another entry's result claims", "tree/z.html", "tree/z.html", "backups/1214/tree/z.html", false,
         "another entry of the record names the same file"},
        {"a result over another's original", "other/z.html", "tree/z.html", "", false,
         "another entry of the record names the same file"},
    };
    nlohmann::json files_ = nlohmann::json::array();
    for (std::size_t row = 0; row < cases.size(); ++row) {
        const Case& c = cases[row];
        write(c.output, "new dog\n");
        if (c.output != c.path)
            write(c.path, "old cat\n");
        if (!c.backup.empty() && c.backup != c.path)
            write(c.backup, "old cat\n");
        files_.push_back(OldEntry((root / c.path).string(), (root / c.output).string(),
                                  c.backup.empty() ? "" : (root / c.backup).string(), c.replacedExisting, row));
    }
    const nlohmann::json record{{"files", files_}, {"started", "2026-12-14T10:00:00.000Z"}};
    const std::string recordPath = write("Runs/2026-12-14T10-00-00.000Z.json", record.dump(2));

    const UndoPlan done = UndoRun(access, recordPath);
    ASSERT_EQ(done.kind, UndoPlan::Kind::Ready) << done.reason;
    ASSERT_EQ(done.items.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const UndoItem& item = done.items[i];
        if (c.fault.empty()) {
            EXPECT_NE(item.action, UndoAction::Kept) << c.name << ": " << item.reason;
            if (c.output == c.path)
                EXPECT_EQ(read(root / c.path), "old cat\n") << c.name;
            else
                EXPECT_FALSE(fs::exists(root / c.output)) << c.name;
        } else {
            EXPECT_EQ(item.action, UndoAction::Kept) << c.name;
            EXPECT_EQ(item.reason, "its record entry is not one a run makes (" + c.fault + "); nothing of it was undone")
                << c.name;
            EXPECT_EQ(read(root / c.output), "new dog\n") << c.name << ": its file is untouched";
        }
    }
    EXPECT_TRUE(fs::exists(root / "tree/f3.html")) << "the edited original is never removed";
}

}  // namespace

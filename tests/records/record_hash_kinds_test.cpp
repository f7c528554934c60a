#include "platform/sha256.h"
#include "platform/xxh128.h"
#include "records/entry_shape.h"
#include "records/record_text.h"
#include "records/run_record.h"
#include "records/run_undo.h"
#include "tests/records/fixtures/sha256_record.h"
#include "tests/records/undo_fixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using namespace review_test;

// Checks taken as the JSON writer takes them: the SHA-256 of the object's text without its check.
void Sign(nlohmann::json& value)
{
    value.erase("check");
    value["check"] = Sha256Hex(value.dump());
}

class RecordHashKindsTest : public UndoFixture {
protected:
    // The fixture's record for files under root: its checks cover its paths, so they are
    // taken again for the new ones.
    std::string oldRecordAtRoot() const
    {
        nlohmann::json record = nlohmann::json::parse(kSha256Record);
        const std::string from = kSha256RecordRoot, to = root.generic_string();
        for (nlohmann::json& entry : record["files"]) {
            for (const char* key : {"path", "output", "backup"})
                entry[key] = to + entry[key].get<std::string>().substr(from.size());
            Sign(entry);
        }
        Sign(record);
        return write("Runs/2027-01-03T08-56-09.548Z.json", record.dump(2));
    }
};

TEST_F(RecordHashKindsTest, ARecordWithSha256KeysReadsAndUndoesAsBefore)
{
    const RecordText asWritten = RecordFromText(kSha256Record);
    ASSERT_EQ(asWritten.kind, RecordText::Kind::Read) << "its own checks pass as stored";
    EXPECT_TRUE(asWritten.record.checked);
    ASSERT_EQ(asWritten.record.entries.size(), 3u);
    for (const RecordEntry& entry : asWritten.record.entries)
        EXPECT_EQ(entry.hash, ContentHashKind::Sha256) << entry.path;
    EXPECT_EQ(asWritten.record.entries[0].before, Sha256Hex("a cat\n"));
    EXPECT_EQ(asWritten.record.entries[0].after, Sha256Hex("a dog\n"));

    const std::string a = write("tree/a.txt", "a dog\n"), b = write("tree/b.txt", "b dog, then edited by hand\n"),
                      c = write("tree/c.txt", "c dog\n");
    write("backups/010327/tree/a.txt", "a cat\n");
    write("backups/010327/tree/b.txt", "b cat\n");
    write("backups/010327/tree/c.txt", "tampered\n");
    const std::string record = oldRecordAtRoot();

    const UndoPlan done = UndoRun(access, record);
    ASSERT_EQ(done.kind, UndoPlan::Kind::Ready) << done.reason;
    EXPECT_EQ(Lines(done.items), (std::vector<std::string>{
                                     "Restored " + root.generic_string() + "/tree/a.txt",
                                     "Kept " + root.generic_string() + "/tree/b.txt: it was changed after the run",
                                     "Kept " + root.generic_string() +
                                         "/tree/c.txt: its backup is missing or no longer holds the original"}));
    EXPECT_EQ(read(a), "a cat\n");
    EXPECT_EQ(read(b), "b dog, then edited by hand\n");
    EXPECT_EQ(read(c), "c dog\n");

    // Marked in the form it was written in: its digests are SHA-256's still.
    const std::string marked = read(record);
    EXPECT_NE(marked.find("\"sha256Before\""), std::string::npos);
    EXPECT_EQ(marked.find("xxh128"), std::string::npos);
    std::string reason;
    const std::optional<RunRecord> reread = ReadRunRecord(files, record, reason);
    ASSERT_TRUE(reread) << reason;
    EXPECT_TRUE(reread->entries[0].undone);
    EXPECT_EQ(reread->entries[0].hash, ContentHashKind::Sha256);
    EXPECT_EQ(reread->entries[0].before, Sha256Hex("a cat\n"));

    write("backups/010327/tree/c.txt", "c cat\n");
    EXPECT_EQ(Lines(UndoRun(access, record).items),
              (std::vector<std::string>{"Kept " + root.generic_string() + "/tree/b.txt: it was changed after the run",
                                        "Restored " + root.generic_string() + "/tree/c.txt"}));
    EXPECT_EQ(read(c), "c cat\n");
}

TEST_F(RecordHashKindsTest, ARunsRecordNamesXxh128AndIsUndoneByIt)
{
    const std::string a = write("tree/a.txt", "a cat\n"), b = write("tree/b.txt", "b cat\n");
    const std::string record = runRecorded({a, b});
    const std::string text = read(record);
    EXPECT_NE(text.find("\"xxh128Before\""), std::string::npos);
    EXPECT_EQ(text.find("sha256Before"), std::string::npos);
    std::string reason;
    const std::optional<RunRecord> written = ReadRunRecord(files, record, reason);
    ASSERT_TRUE(written) << reason;
    ASSERT_EQ(written->entries.size(), 2u);
    EXPECT_EQ(written->entries[0].hash, ContentHashKind::Xxh128);
    EXPECT_EQ(written->entries[0].before, Xxh128Hex("a cat\n"));
    EXPECT_EQ(written->entries[0].after, Xxh128Hex("a dog\n"));
    EXPECT_EQ(read(written->entries[0].backup), "a cat\n");

    write("tree/b.txt", "b dog!\n");
    const UndoPlan done = UndoRun(files, record);
    EXPECT_EQ(Lines(done.items),
              (std::vector<std::string>{"Restored " + a, "Kept " + b + ": it was changed after the run"}));
    EXPECT_EQ(read(a), "a cat\n");
    EXPECT_EQ(read(b), "b dog!\n");
}

// Entries whose digests do not match the kind their keys name are never acted on: one
// relabelled from the other kind, or holding both, can prove nothing.
TEST(RecordHashKindsShapeTest, DigestsMustBeOfTheKindTheirKeysName)
{
    const std::string sha = Sha256Hex("x"), xxh = Xxh128Hex("x");
    std::string upper = xxh;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* name;
        nlohmann::json digests;
        bool isEntry;
        std::string fault;  // empty: a run makes it
    };
    const std::vector<Case> cases = {
        {"SHA-256 under sha256 keys", {{"sha256Before", sha}, {"sha256After", sha}}, true, ""},
        {"XXH3-128 under xxh128 keys", {{"xxh128Before", xxh}, {"xxh128After", xxh}}, true, ""},
        {"SHA-256 under xxh128 keys", {{"xxh128Before", sha}, {"xxh128After", sha}}, true,
         "its checksums are not XXH3-128 digests"},
        {"XXH3-128 under sha256 keys", {{"sha256Before", xxh}, {"sha256After", xxh}}, true,
         "its checksums are not SHA-256 digests"},
        {"one of each kind", {{"sha256Before", sha}, {"xxh128After", xxh}}, false, ""},
        {"both kinds whole", {{"sha256Before", sha}, {"sha256After", sha}, {"xxh128Before", xxh}, {"xxh128After", xxh}},
         false, ""},
        {"upper-case hex", {{"xxh128Before", upper}, {"xxh128After", xxh}}, true,
         "its checksums are not XXH3-128 digests"},
        {"no after", {{"xxh128Before", xxh}}, true, "its checksums are not XXH3-128 digests"},
        {"a digest that is no string", {{"xxh128Before", xxh}, {"xxh128After", 7}}, false, ""},
    };
    for (const Case& c : cases) {
        nlohmann::json value{{"path", "/tree/a.txt"}, {"output", "/tree/a.txt"}, {"backup", "/backups/1214/tree/a.txt"},
                             {"row", 0}};
        value.update(c.digests);
        Sign(value);
        const ReadEntry read = EntryFromLine(value.dump());
        ASSERT_EQ(read.entry.has_value(), c.isEntry) << c.name;
        if (!read.entry)
            continue;
        EXPECT_EQ(read.check, CheckState::Passed) << c.name;
        EXPECT_EQ(EntryShapeFault(*read.entry, SeparatorStyle::Posix).value_or(""), c.fault) << c.name;
        if (c.fault.empty()) {
            EXPECT_EQ(EntryLine(*read.entry), value.dump()) << c.name << ": written back as read";
        }
    }
}

}  // namespace

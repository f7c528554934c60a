#include "platform/sha256.h"
#include "platform/xxh128.h"
#include "records/json_path.h"
#include "records/run_record.h"
#include "tests/run/review_fixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>

namespace {

using namespace review_test;

TEST(JsonPathTest, PathsOfAnyBytesSurvive)
{
    const std::vector<std::string> paths = {
        "/plain/a.txt", "/caf\xC3\xA9/\xE2\x82\xAC.txt", "/bad\xFF\xFEname", "/lone\xC3", "/overlong\xC0\xAF",
        std::string("/nul\0inside", 11), "",
    };
    for (const std::string& path : paths) {
        const std::string text = PathJson(path).dump();
        const std::optional<std::string> back = PathFromJson(nlohmann::json::parse(text));
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, path) << text;
    }
    EXPECT_TRUE(PathJson("/caf\xC3\xA9").is_string());
    EXPECT_EQ(PathJson("/\xFF").dump(), R"({"hex":"2fff"})");
    // A string that looks like the escape stays a string.
    EXPECT_EQ(PathFromJson(PathJson(R"({"hex":"2fff"})")), R"({"hex":"2fff"})");
    EXPECT_EQ(PathFromJson(nlohmann::json{{"hex", "2"}}), std::nullopt);
    EXPECT_EQ(PathFromJson(nlohmann::json{{"hex", "zz"}}), std::nullopt);
    EXPECT_EQ(PathFromJson(nlohmann::json(7)), std::nullopt);
}

TEST(JsonPathTest, StringsAreWrittenAsTheJsonWriterWritesThem)
{
    // Every byte value in every position, and the sequences UTF-8 forbids at its edges.
    std::vector<std::string> texts = {
        "", "plain", "quote\" back\\slash", "\b\f\n\r\t\x01\x1F\x7F", std::string("nul\0in", 7),
        "\xC2\x80\xDF\xBF", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
        "\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80", "\xE2\x82", "\xE2\x28\xA1", "\x80", "\xFF",
    };
    for (int byte = 0; byte < 256; ++byte)
        texts.push_back(std::string("a") + static_cast<char>(byte) + "b");
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        std::string text(random() % 6, ' ');
        for (char& c : text)
            c = static_cast<char>(random() % 4 == 0 ? 0x80 + random() % 0x80 : random() % 0x100);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        std::string written = "x";
        const bool accepted = AppendJsonString(written, text);
        std::string expected;
        try {
            expected = "x" + nlohmann::json(text).dump();
        } catch (const nlohmann::json::type_error&) {
            expected = "x";  // refused, and nothing appended
        }
        EXPECT_EQ(accepted, expected != "x") << nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
        EXPECT_EQ(written, expected);
        std::string path;
        AppendPathJson(path, text);
        EXPECT_EQ(path, PathJson(text).dump());
    }
}

class RunRecordTest : public TreeFixture {
protected:
    std::string runs() const { return (root / "Runs").string() + "/"; }
    static RecordEntry Entry(const std::string& name, std::size_t row = 0)
    {
        return {"/tree/" + name, "/tree/" + name, "/backups/" + name, Sha256Hex("before " + name),
                Sha256Hex("after " + name), false, row};
    }
};

TEST_F(RunRecordTest, TheRecordIsWholeAtEveryStepAndAppearsWithTheFirstWrite)
{
    RunRecordFolder recorder(files, runs());
    recorder.runStarted();
    EXPECT_FALSE(fs::exists(root / "Runs")) << "a run that writes nothing leaves no record";

    recorder.writing(Entry("a", 1));
    const std::string path = recorder.recordPath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(nlohmann::json::accept(read(path))) << "the record file is never half-written";
    std::string reason;
    std::optional<RunRecord> midway = ReadRunRecord(files, path, reason);
    ASSERT_TRUE(midway) << reason;
    EXPECT_EQ(midway->entries, std::vector<RecordEntry>{Entry("a", 1)});
    EXPECT_EQ(midway->finished, "");

    recorder.writing(Entry("\xFF" "b", 0));
    recorder.runFinished();
    EXPECT_FALSE(fs::exists(JournalPathOf(path))) << "the finished record holds everything";
    const std::optional<RunRecord> done = ReadRunRecord(files, path, reason);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->entries, (std::vector<RecordEntry>{Entry("\xFF" "b", 0), Entry("a", 1)}))
        << "in list order, whatever order the files were written in";
    EXPECT_NE(done->finished, "");
    EXPECT_FALSE(done->undone);
}

TEST_F(RunRecordTest, AKilledRunsJournalCountsEveryWholeLine)
{
    RunRecordFolder recorder(files, runs());
    recorder.runStarted();
    recorder.writing(Entry("b", 1));
    recorder.writing(Entry("a", 0));
    const std::string path = recorder.recordPath();
    // The kill came while a third line was being appended.
    std::ofstream(JournalPathOf(path), std::ios::binary | std::ios::app) << R"({"path":"/tree/c","out)";

    std::string reason;
    const std::optional<RunRecord> record = ReadRunRecord(files, path, reason);
    ASSERT_TRUE(record) << reason;
    EXPECT_EQ(record->entries, (std::vector<RecordEntry>{Entry("a", 0), Entry("b", 1)}));
}

TEST_F(RunRecordTest, EachRunGetsItsOwnRecordAndTheNewestIsFound)
{
    EXPECT_EQ(NewestRunRecord(files, runs()), std::nullopt);
    std::vector<std::string> made;
    for (int run = 0; run < 12; ++run) {
        RunRecordFolder recorder(files, runs());
        recorder.runStarted();
        recorder.writing(Entry("a"));
        recorder.runFinished();
        made.push_back(recorder.recordPath());
        EXPECT_EQ(NewestRunRecord(files, runs()), made.back()) << "run " << run;
    }
    std::sort(made.begin(), made.end());
    EXPECT_EQ(std::unique(made.begin(), made.end()), made.end()) << "two runs shared a record";
    write("Runs/notes.txt", "not a record");
    EXPECT_TRUE(NewestRunRecord(files, runs()));
}

TEST_F(RunRecordTest, EachFilesLineIsWhatTheJsonWriterMakesOfIt)
{
    const std::vector<RecordEntry> entries = {
        {"/tree/a \"quoted\"\\.txt", "/tree/a \"quoted\"\\.txt", "", Sha256Hex("a"), Sha256Hex("b"), false, 0, 0644},
        {"/tree/\xFF\x01" "bad", "/results/\xFF\x01" "bad", "/backups/\xFF\x01" "bad", Sha256Hex("c"), Sha256Hex("d"), true, 1},
        {"/tree/caf\xC3\xA9\t\xF0\x9F\x98\x80", "/tree/caf\xC3\xA9\t\xF0\x9F\x98\x80", "/b/\x7F", "", "", false, 2, 0},
        {"/tree/e", "/tree/e", "/backups/e", Xxh128Hex("e"), Xxh128Hex("f"), false, 3, 0600, ContentHashKind::Xxh128},
        // "undone" sorts between the keys of SHA-256 digests and those of XXH3-128 ones.
        {"/tree/g", "/tree/g", "/backups/g", Xxh128Hex("g"), Xxh128Hex("h"), false, 4, std::nullopt,
         ContentHashKind::Xxh128, true},
        {"/tree/i", "/tree/i", "/backups/i", Sha256Hex("i"), Sha256Hex("j"), false, 5, std::nullopt,
         ContentHashKind::Sha256, true},
    };
    RunRecordFolder recorder(files, runs());
    recorder.runStarted();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        recorder.writing(*entry);
    const std::string journal = read(JournalPathOf(recorder.recordPath()));
    recorder.runFinished();
    const std::string record = read(recorder.recordPath());

    for (const RecordEntry& entry : entries) {
        const bool sha256 = entry.hash == ContentHashKind::Sha256;
        nlohmann::json value{{"path", PathJson(entry.path)}, {"output", PathJson(entry.output)},
                             {sha256 ? "sha256Before" : "xxh128Before", entry.before},
                             {sha256 ? "sha256After" : "xxh128After", entry.after}, {"row", entry.row}};
        if (entry.undone)
            value["undone"] = true;
        if (!entry.backup.empty())
            value["backup"] = PathJson(entry.backup);
        if (entry.replacedExisting)
            value["replacedExisting"] = true;
        if (entry.permissions)
            value["permissions"] = *entry.permissions;
        value["check"] = Sha256Hex(value.dump());
        const std::string line = value.dump();
        EXPECT_NE(journal.find(line + "\n"), std::string::npos) << line;
        EXPECT_NE(record.find("    " + line), std::string::npos) << line;
    }
    std::string reason;
    const std::optional<RunRecord> read = ReadRunRecord(files, recorder.recordPath(), reason);
    ASSERT_TRUE(read) << reason;
    EXPECT_EQ(read->entries, entries);
}

TEST(JsonStringTest, EveryByteAtEveryPlaceOfAWordIsWrittenAsTheJsonWriterWritesIt)
{
    // Texts are checked eight bytes at a time: each byte value, at each place of the first
    // two words and of the tail, in texts whose length leaves a tail or none.
    for (const std::size_t length : {std::size_t(1), std::size_t(8), std::size_t(16), std::size_t(19)}) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string text(length, 'a');
                text[at] = static_cast<char>(byte);
                std::string out = "x";
                const bool written = AppendJsonString(out, text);
                const nlohmann::json value = text;
                std::string expected;
                try {
                    expected = "x" + value.dump();
                } catch (const nlohmann::json::type_error&) {
                    expected = "x";  // not UTF-8: the writer refuses it
                }
                EXPECT_EQ(written, expected != "x") << "byte " << byte << " at " << at << " of " << length;
                EXPECT_EQ(out, expected) << "byte " << byte << " at " << at << " of " << length;
            }
        }
    }
    std::string out;
    ASSERT_TRUE(AppendJsonString(out, "caf\xC3\xA9 \"12345678\\\t"));
    EXPECT_EQ(out, nlohmann::json("caf\xC3\xA9 \"12345678\\\t").dump());
}

TEST_F(RunRecordTest, ALongRunsRecordIsWrittenWholeAcrossItsPieces)
{
    // Enough files that the record goes out in several pieces and its lines are kept in
    // more than one block; written out of list order.
    constexpr std::size_t kFiles = 6000;
    std::vector<RecordEntry> entries;
    for (std::size_t row = 0; row < kFiles; ++row)
        entries.push_back(Entry("folder" + std::to_string(row % 7) + "/file" + std::to_string(row) + ".txt", row));
    RunRecordFolder recorder(files, runs());
    recorder.runStarted();
    for (std::size_t i = 0; i < kFiles; ++i)
        recorder.writing(entries[(i * 7919) % kFiles]);
    recorder.runFinished();

    std::string reason;
    const std::optional<RunRecord> done = ReadRunRecord(files, recorder.recordPath(), reason);
    ASSERT_TRUE(done) << reason;
    EXPECT_EQ(done->entries, entries);
    std::string lines;
    nlohmann::json whole{{"files", nlohmann::json::array()}, {"finished", done->finished}, {"started", done->started}};
    for (std::size_t row = 0; row < kFiles; ++row) {
        const RecordEntry& entry = entries[row];
        nlohmann::json value{{"path", entry.path}, {"output", entry.output}, {"backup", entry.backup},
                             {"sha256Before", entry.before}, {"sha256After", entry.after}, {"row", entry.row}};
        value["check"] = Sha256Hex(value.dump());
        lines += (row == 0 ? "\n    " : ",\n    ") + value.dump();
        whole["files"].push_back(value);
    }
    const std::string expected = "{\n  \"check\": \"" + Sha256Hex(whole.dump()) + "\",\n  \"files\": [" + lines +
                                 "\n  ],\n  \"finished\": " + nlohmann::json(done->finished).dump() +
                                 ",\n  \"started\": " + nlohmann::json(done->started).dump() + "\n}\n";
    const std::string record = read(recorder.recordPath());
    ASSERT_GT(record.size(), std::size_t(1) << 20) << "the record should span several pieces and blocks";
    EXPECT_EQ(record, expected);
    EXPECT_FALSE(fs::exists(JournalPathOf(recorder.recordPath())));
}

TEST_F(RunRecordTest, SameMillisecondRunsSortByTheirNumber)
{
    for (const char* name : {"2026-12-14T10-00-00.000Z.json", "2026-12-14T10-00-00.000Z-2.json",
                             "2026-12-14T10-00-00.000Z-10.json", "2026-12-14T10-00-00.000Z-9.json",
                             "2026-12-13T23-59-59.999Z-11.json"})
        write(std::string("Runs/") + name, "{}");
    EXPECT_EQ(NewestRunRecord(files, runs()), runs() + "2026-12-14T10-00-00.000Z-10.json");
}

TEST_F(RunRecordTest, ABrokenRecordIsNamedAsSuch)
{
    std::string reason;
    write("Runs/broken.json", "{\"files\": [{\"path\": 3}]}");
    EXPECT_FALSE(ReadRunRecord(files, runs() + "broken.json", reason));
    EXPECT_EQ(reason, "not a run record");
    EXPECT_FALSE(ReadRunRecord(files, runs() + "missing.json", reason));
    EXPECT_NE(reason, "");
}

}  // namespace

// A record made before a run writes anything, and runs started together that each get
// their own record.

#include "platform/sha256.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/forwarding_file_system.h"
#include "tests/records/undo_fixture.h"

#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <thread>

namespace {

using namespace review_test;

class RecordStartTest : public UndoFixture {
protected:
    RecordEntry entryFor(const std::string& name, std::size_t row = 0) const
    {
        const std::string path = (root / "tree" / name).string();
        return {path, path, (root / "backups/1214/tree" / name).string(), Sha256Hex("before"), Sha256Hex("after"),
                false, row};
    }
};

TEST_F(RecordStartTest, AStartedRecordIsThereBeforeAnyFileAndGoesWhenNoneWasWritten)
{
    RunRecordFolder recorder(files, runs());
    ASSERT_TRUE(recorder.startRecord());
    recorder.runStarted();  // what a driver that starts the record early still calls
    const std::string path = recorder.recordPath();
    ASSERT_FALSE(path.empty());
    std::string reason;
    const std::optional<RunRecord> empty = ReadRunRecord(files, path, reason);
    ASSERT_TRUE(empty) << reason;
    EXPECT_TRUE(empty->entries.empty());

    ASSERT_TRUE(recorder.noted(entryFor("a")));
    recorder.runFinished();
    const std::optional<RunRecord> done = ReadRunRecord(files, path, reason);
    ASSERT_TRUE(done) << reason;
    EXPECT_EQ(done->entries, std::vector<RecordEntry>{entryFor("a")});

    ASSERT_TRUE(recorder.startRecord());
    const std::string unused = recorder.recordPath();
    EXPECT_NE(unused, path);
    recorder.runFinished();
    EXPECT_FALSE(fs::exists(unused)) << "a run that wrote nothing leaves no record";
    EXPECT_FALSE(fs::exists(JournalPathOf(unused)));
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(RecordStartTest, ARecordThatCannotBeMadeIsAFailureAndLeavesNothing)
{
    struct Case {
        const char* name;
        std::string folder;
        NewFileMaker maker;
        bool fullDisk;
    };
    const NewFileMaker refused = [](const std::string&) {
        return NewFile{NewFile::Kind::Failed, "Permission denied"};
    };
    write("plain-file", "not a folder");
    const std::vector<Case> cases = {
        {"a folder that cannot be made", (root / "plain-file" / "Runs").string() + "/", CreateNewFile, false},
        {"a folder that takes no new file", runs(), refused, false},
        {"a disk too full for the record's text", runs(), CreateNewFile, true},
    };
    for (const Case& c : cases) {
        FaultyFileSystem faulty(files);
        faulty.failEverySave = c.fullDisk;
        faulty.reason = "No space left on device";
        RunRecordFolder recorder(faulty, c.folder, c.maker);
        const IoStatus started = recorder.startRecord();
        EXPECT_FALSE(started) << c.name;
        EXPECT_NE(started.reason, "") << c.name;
        EXPECT_EQ(recorder.recordPath(), "") << c.name;
        if (fs::exists(root / "Runs")) {
            EXPECT_TRUE(fs::is_empty(root / "Runs")) << c.name << ": nothing of the record is left";
        }
    }
}

TEST_F(RecordStartTest, ANameAnotherRunTookBetweenLookingAndMakingIsPassedOver)
{
    fs::create_directories(root / "Runs");
    std::string stolen;
    // The other run makes the first name this one tries, just before this one does.
    const NewFileMaker racing = [&stolen](const std::string& path) {
        if (stolen.empty()) {
            stolen = path;
            CreateNewFile(path);
        }
        return CreateNewFile(path);
    };
    RunRecordFolder recorder(files, runs(), racing);
    ASSERT_TRUE(recorder.startRecord());
    ASSERT_FALSE(stolen.empty());
    EXPECT_NE(recorder.recordPath(), stolen);
    EXPECT_EQ(recorder.recordPath(), stolen.substr(0, stolen.size() - 5) + "-2.json");
    EXPECT_EQ(read(stolen), "") << "the other run's record is left as it made it";
    ASSERT_TRUE(recorder.noted(entryFor("a")));
    recorder.runFinished();
    std::string reason;
    EXPECT_TRUE(ReadRunRecord(files, recorder.recordPath(), reason)) << reason;
}

// A replace that leaves a moment without its target, as Windows' ReplaceFile does: another
// run starts in that moment.
class GappedReplaces final : public ForwardingFileSystem {
public:
    std::function<void()> inTheGap;
    IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) override
    {
        if (path.ends_with(".json") && inTheGap) {
            ForwardingFileSystem::deleteFile(path);
            std::exchange(inTheGap, {})();
        }
        return ForwardingFileSystem::replaceFileWith(path, writeContent);
    }
};

TEST_F(RecordStartTest, ARunStartedWhileAnotherRunsRecordIsBeingReplacedTakesAnotherName)
{
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "the first record's making" : "the first record's end");
        GappedReplaces gapped;
        RunRecordFolder first(gapped, runs()), second(files, runs());
        const auto startSecond = [&] { ASSERT_TRUE(second.startRecord()); };
        if (atStart)
            gapped.inTheGap = startSecond;
        ASSERT_TRUE(first.startRecord());
        ASSERT_TRUE(first.noted(entryFor("first.txt")));
        if (!atStart)
            gapped.inTheGap = startSecond;
        first.runFinished();
        ASSERT_FALSE(second.recordPath().empty());
        EXPECT_NE(second.recordPath(), first.recordPath());
        ASSERT_TRUE(second.noted(entryFor("second.txt")));
        second.runFinished();
        for (const auto& [recorder, name] : {std::pair{&first, "first.txt"}, std::pair{&second, "second.txt"}}) {
            std::string reason;
            const std::optional<RunRecord> record = ReadRunRecord(files, recorder->recordPath(), reason);
            ASSERT_TRUE(record) << reason;
            EXPECT_EQ(record->entries, std::vector<RecordEntry>{entryFor(name)});
        }
    }
}

TEST_F(RecordStartTest, RunsStartedTogetherEachKeepTheirOwnRecord)
{
    constexpr int kRuns = 8, kRounds = 30;
    std::vector<std::string> made(kRuns * kRounds);
    std::barrier ready(kRuns);
    std::vector<std::thread> runners;
    for (int run = 0; run < kRuns; ++run)
        runners.emplace_back([&, run] {
            for (int round = 0; round < kRounds; ++round) {
                RunRecordFolder recorder(files, runs());
                ready.arrive_and_wait();
                if (!recorder.startRecord())
                    continue;
                recorder.noted(entryFor("run" + std::to_string(run) + "-" + std::to_string(round) + ".txt"));
                recorder.runFinished();
                made[run * kRounds + round] = recorder.recordPath();
            }
        });
    for (std::thread& runner : runners)
        runner.join();
    std::set<std::string> distinct(made.begin(), made.end());
    EXPECT_EQ(distinct.count(""), 0u) << "every run made its record";
    EXPECT_EQ(distinct.size(), made.size()) << "no two runs shared a record";
    for (int i = 0; i < kRuns * kRounds; ++i) {
        std::string reason;
        const std::optional<RunRecord> record = ReadRunRecord(files, made[i], reason);
        ASSERT_TRUE(record) << made[i] << ": " << reason;
        ASSERT_EQ(record->entries.size(), 1u) << made[i];
        EXPECT_EQ(record->entries[0],
                  entryFor("run" + std::to_string(i / kRounds) + "-" + std::to_string(i % kRounds) + ".txt"));
    }
}

}  // namespace

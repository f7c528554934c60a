// POSIX behaviour: a kill in the middle of a hard-linked file's in-place rewrite.
#ifndef _WIN32

#include "platform/local_file_system.h"
#include "platform/temporary_name.h"
#include "tests/platform/local_tree.h"

namespace {

using namespace platform_test;

class InPlaceCrashTest : public LocalTree {
protected:
    // Saves the file in a child killed at the given step (at its nth time there, for the
    // steps a save passes several times).
    void saveKilledAt(const std::string& file, const std::string& bytes, SaveStep killAt, int nth)
    {
        const pid_t child = fork();
        if (child == 0) {
            LocalFileSystem files;
            int seen = 0;
            files.setSaveStepHook([&](SaveStep step) {
                if (step == killAt && ++seen == nth)
                    _exit(0);
            });
            files.replaceFile(file, bytes);
            _exit(1);  // the save ended without reaching the step
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the kill came at the step";
    }
};

TEST_F(InPlaceCrashTest, AKillAtAnyStepLeavesTheOldOrNewContentOrTheNextSaveThereRestoresIt)
{
    // Several chunks of 64 KiB each way, the new content longer in one case and shorter in the other.
    std::string old(300 * 1024, 'o'), longer(420 * 1024, 'N'), shorter(200 * 1024, 'n');
    for (std::size_t i = 0; i < old.size(); i += 997)
        old[i] = '\n';
    struct Kill {
        SaveStep step;
        int nth;
        bool touched;  // the file may be torn at the kill
    };
    const Kill kills[] = {
        {SaveStep::JournalWritten, 1, false}, {SaveStep::JournalSynced, 1, false},
        {SaveStep::TargetChunkWritten, 1, true}, {SaveStep::TargetChunkWritten, 3, true},
        {SaveStep::TargetRewritten, 1, true},   {SaveStep::TargetSynced, 1, true},
    };
    for (const std::string* fresh : {&longer, &shorter}) {
        for (const Kill& kill : kills) {
            const int chunks = static_cast<int>((fresh->size() + 65535) / 65536);
            if (kill.step == SaveStep::TargetChunkWritten && kill.nth > chunks)
                continue;
            const std::string what = "new of " + std::to_string(fresh->size()) + " bytes, kill at step " +
                                     std::to_string(static_cast<int>(kill.step)) + " #" + std::to_string(kill.nth);
            const std::string file = write("tree/a.txt", old);
            ASSERT_EQ(link(file.c_str(), path("tree/second.txt").c_str()), 0);
            ASSERT_EQ(chmod(file.c_str(), 0444), 0);
            const ino_t inode = StatOf(file).st_ino;
            saveKilledAt(file, *fresh, kill.step, kill.nth);
            const std::vector<std::string> left = LeftoverNames(root / "tree");
            ASSERT_EQ(left.size(), 1u) << what << ": the journal stays";
            EXPECT_TRUE(IsJournalName(left[0])) << what;
            if (!kill.touched) {
                EXPECT_EQ(read("tree/a.txt"), old) << what;
            }

            // The next save in that folder finishes the job before its own.
            LocalFileSystem next;
            ASSERT_TRUE(next.replaceFile(path("tree/other.txt"), "x")) << what;
            const std::string now = read("tree/a.txt");
            EXPECT_TRUE(now == old || now == *fresh) << what;
            EXPECT_EQ(read("tree/second.txt"), now) << what;
            EXPECT_EQ(StatOf(file).st_ino, inode) << what;
            EXPECT_EQ(StatOf(file).st_mode & 07777, now == old ? 0444u : 0644u) << what;
            EXPECT_TRUE(LeftoverNames(root / "tree").empty()) << what;
            fs::remove_all(root / "tree");
        }
    }
}

TEST_F(InPlaceCrashTest, AJournalWhoseFileWasChangedSinceIsLeftAndTheFileKept)
{
    const std::string old(200 * 1024, 'o');
    const std::string file = write("tree/a.txt", old);
    ASSERT_EQ(link(file.c_str(), path("tree/second.txt").c_str()), 0);
    saveKilledAt(file, std::string(200 * 1024, 'N'), SaveStep::TargetChunkWritten, 1);
    // The user writes the file before the next run.
    WriteBytes(file, "the user's later edit");
    LocalFileSystem next;
    ASSERT_TRUE(next.replaceFile(path("tree/other.txt"), "x"));
    EXPECT_EQ(read("tree/a.txt"), "the user's later edit");
    EXPECT_EQ(LeftoverNames(root / "tree").size(), 1u) << "the old content stays for the user";
}

}  // namespace

#endif

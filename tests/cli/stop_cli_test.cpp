// A run ended by the user's signals, and a run whose record cannot be made.

#include "cli_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

const std::string kHelloToBye = R"({"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": "hello", "NewWord1": "bye"})";

class StopCli : public CliFixture {
protected:
    void makeTree(int files)
    {
        for (int i = 0; i < files; ++i)
            write("tree/f" + std::to_string(i / 1000) + "/" + std::to_string(i) + ".txt", "hello\n");
    }

    // Every file of the tree holds the old or the new text, and no temporary is left.
    int changedFiles() const
    {
        int changed = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "tree")) {
            if (!entry.is_regular_file())
                continue;
            EXPECT_FALSE(entry.path().filename().string().starts_with(".qb-")) << entry.path();
            const std::string bytes = ReadBytes(entry.path());
            EXPECT_TRUE(bytes == "hello\n" || bytes == "bye\n") << entry.path() << " holds " << bytes;
            changed += bytes == "bye\n";
        }
        return changed;
    }
};

#ifndef _WIN32
TEST_F(StopCli, AnInterruptEndsTheRunAsStopDoesAndTheRunCanBeUndone)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        fs::remove_all(root / "tree");
        fs::remove_all(root / "data");
        fs::create_directories(root / "data");
        constexpr int kFiles = 5000;
        makeTree(kFiles);
        write("task.json", kHelloToBye);
        const pid_t child = fork();
        if (child == 0) {
            setenv("XDG_DATA_HOME", path("data").c_str(), 1);
            const int out = open(path("stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            const std::string program = CliProgram().string(), task = path("task.json"), tree = path("tree");
            execl(program.c_str(), program.c_str(), "--task", task.c_str(), "--jobs", "1", "--type-filter", "3",
                  "--folder", tree.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Interrupted once the first files are written: the run is under way.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto anyWritten = [&] {
            for (int i = 0; i < 10; ++i)
                if (ReadBytes(file("tree/f0/" + std::to_string(i) + ".txt")) == "bye\n")
                    return true;
            return false;
        };
        while (!anyWritten() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal << " ended the program instead of the run";
        EXPECT_EQ(WEXITSTATUS(status), 1) << "signal " << signal;
        const std::string out = ReadBytes(root / "stdout.txt");
        const int changed = changedFiles();
        EXPECT_LT(changed, kFiles) << "signal " << signal << ": the run went on to the end";
        EXPECT_NE(out.find("Process done. Modified: " + std::to_string(changed) + ", Stopped by user"),
                  std::string::npos)
            << "signal " << signal << ": " << out.substr(out.size() > 200 ? out.size() - 200 : 0);

        const CliResult undone = runRaw({"--undo", "last"});
        EXPECT_EQ(undone.exitCode, 0) << undone.err << undone.out.substr(undone.out.size() > 300 ? undone.out.size() - 300 : 0);
        EXPECT_EQ(changedFiles(), 0) << "signal " << signal << ": undo puts back every file the run wrote";
    }
}

#endif

TEST_F(StopCli, ARunWhoseRecordCannotBeMadeWritesNothingUnlessAskedTo)
{
    makeTree(3);
    // A file where the records' folder would be: no record can be made there.
    write("data/Tolvarin/Quenbrook/Runs", "not a folder");
    const CliResult refused = runCli(kHelloToBye, {"--type-filter", "3", "--folder", path("tree")});
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_NE(refused.err.find("Failed Run Record"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--no-record"), std::string::npos) << refused.err;
    EXPECT_EQ(changedFiles(), 0);
    // The checks before a run make the backups' folder, as they always do; no run's folder is in it.
    EXPECT_TRUE(fs::is_empty(root / "data" / "Tolvarin" / "Quenbrook" / "Backups")) << "no dated backup folder";

    const CliResult unrecorded = runCli(kHelloToBye, {"--no-record", "--type-filter", "3", "--folder", path("tree")});
    EXPECT_EQ(unrecorded.exitCode, 0) << unrecorded.err;
    EXPECT_EQ(changedFiles(), 3);
}

}  // namespace

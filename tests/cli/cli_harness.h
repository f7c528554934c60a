#pragma once

// Runs the real quenbrook-cli over files in a fresh temporary folder.

#include "cli_process.h"
#include "tests/fakes/scratch_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace cli_test {

// A task member with a string value, escaped as JSON needs (Windows paths hold backslashes).
inline std::string Member(const std::string& key, const std::string& value)
{
    std::string member(1, ',');
    member += nlohmann::json(key).dump();
    member += ':';
    member += nlohmann::json(value).dump();
    return member;
}

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

using scratch::PathOf;
using scratch::ProgramString;
using scratch::ReadBytes;
using scratch::WriteBytes;

// The quenbrook-cli built with the tests; on Windows it stands beside them.
inline std::filesystem::path CliProgram()
{
#ifdef _WIN32
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(std::wstring(self, length)).parent_path() / QUENBROOK_CLI;
#else
    return QUENBROOK_CLI;
#endif
}

// One edit of a page, checked end to end on a file.
struct PageEdit {
    const char* name;
    std::string before;
    std::string settings;  // the page's task keys, as JSON members
    std::string after;
    bool changed;
};

// Page settings the run refuses, with the message it shows.
struct PageRefusal {
    const char* settings;
    const char* message;
};

// A temporary working folder, removed afterwards, whose "data" subfolder stands in
// for the user's data location so that runs never touch the real one.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(root / "data"); }

    // relative is a program string with "/" between its parts; path() gives what the program prints.
    std::filesystem::path file(const std::string& relative) const { return scratch_.file(relative); }
    std::string path(const std::string& relative) const { return scratch_.path(relative); }
    void write(const std::string& relative, const std::string& bytes) const { scratch_.write(relative, bytes); }
    std::string read(const std::string& relative) const { return scratch_.read(relative); }

    // Runs quenbrook-cli in the working folder with the task JSON given as text.
    CliResult runCli(const std::string& taskJson, const std::vector<std::string>& arguments) const
    {
        write("task.json", taskJson);
        std::vector<std::string> all = {"--task", path("task.json")};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runRaw(all);
    }

    // Runs the page's task with settings over a file holding before, and checks the
    // file afterwards, the row's status line and the summary.
    void expectEdit(const std::string& page, const PageEdit& edit)
    {
        const auto& [name, before, settings, after, changed] = edit;
        const std::string file = "docs/file" + std::to_string(++editedFiles_) + ".txt";
        write(file, before);
        const CliResult result = runCli(PageTask(page, settings), {path(file)});
        const std::string status = changed ? "Changed" : "Unchange";
        const std::string summary = changed ? "Process done. Modified: 1, Unchanged: 0"
                                            : "Process done. Modified: 0, Unchanged: 1";
        EXPECT_EQ(result.exitCode, 0) << name << "\n" << result.err;
        EXPECT_EQ(result.out, status + "\t" + path(file) + "\n" + summary + "\n") << name;
        EXPECT_EQ(read(file), after) << name;
    }

    // Checks that the page's task with settings is refused with message and touches no file.
    void expectRefusal(const std::string& page, const PageRefusal& refusal)
    {
        const std::string settings = refusal.settings;
        const std::string message = refusal.message;
        const std::string text = "a [b](c)  d\n";
        write("refused.txt", text);
        const CliResult result = runCli(PageTask(page, settings), {path("refused.txt")});
        EXPECT_EQ(result.exitCode, 2) << message;
        EXPECT_NE(result.err.find(message + "\n"), std::string::npos) << message << "\n" << result.err;
        EXPECT_EQ(result.out, "") << message;
        EXPECT_EQ(read("refused.txt"), text) << message;
    }

    static std::string PageTask(const std::string& page, const std::string& settings)
    {
        // The page tables check the classic plain form's bytes.
        return "{" + page + ", \"KeepFormat\": false, " + settings + "}";
    }

    // Runs quenbrook-cli in the working folder, with environment set for it alone.
    CliResult runRaw(const std::vector<std::string>& arguments,
                     std::vector<std::pair<std::string, std::string>> environment = {}) const
    {
#ifdef _WIN32
        environment.emplace_back("APPDATA", ProgramString(root / "data"));
#else
        environment.emplace_back("XDG_DATA_HOME", ProgramString(root / "data"));
#endif
        CliResult result;
        result.exitCode =
            RunProcess({CliProgram(), arguments, root, environment, root / "stdout.txt", root / "stderr.txt"});
        result.out = ReadBytes(root / "stdout.txt");
        result.err = ReadBytes(root / "stderr.txt");
        return result;
    }

    scratch::ScratchFolder scratch_;
    const std::filesystem::path& root = scratch_.root();

private:
    int editedFiles_ = 0;
};

}  // namespace cli_test

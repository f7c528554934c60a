#pragma once

// Runs the real quenbrook-cli over files in a fresh temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace cli_test {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A temporary working folder, removed afterwards, whose "data" subfolder stands in
// for the user's data location so that runs never touch the real one.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        root = std::filesystem::temp_directory_path() / ("quenbrook-cli-test-" + std::to_string(random()));
        std::filesystem::create_directories(root / "data");
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path file(const std::string& relative) const { return root / relative; }
    std::string path(const std::string& relative) const { return (root / relative).string(); }
    void write(const std::string& relative, const std::string& bytes) const { WriteBytes(root / relative, bytes); }
    std::string read(const std::string& relative) const { return ReadBytes(root / relative); }

    // Runs quenbrook-cli in the working folder with the task JSON given as text.
    CliResult runCli(const std::string& taskJson, const std::vector<std::string>& arguments) const
    {
        write("task.json", taskJson);
        std::vector<std::string> all = {"--task", path("task.json")};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runRaw(all);
    }

    CliResult runRaw(const std::vector<std::string>& arguments) const
    {
        std::string command = "cd " + ShellQuoted(root.string()) + " && XDG_DATA_HOME=" +
                              ShellQuoted((root / "data").string()) + " " + ShellQuoted(QUENBROOK_CLI);
        for (const std::string& argument : arguments) {
            command += ' ';
            command += ShellQuoted(argument);
        }
        command += " > " + ShellQuoted((root / "stdout.txt").string()) + " 2> " +
                   ShellQuoted((root / "stderr.txt").string()) + " < /dev/null";
        const int status = std::system(command.c_str());
        CliResult result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadBytes(root / "stdout.txt");
        result.err = ReadBytes(root / "stderr.txt");
        return result;
    }

    std::filesystem::path root;
};

}  // namespace cli_test

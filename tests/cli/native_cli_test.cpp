// What the system decides: names beyond ASCII, paths written with "/", the user's date format.

#include "cli_harness.h"
#include "filelist/normal_path.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;
using cli_test::CliResult;
namespace fs = std::filesystem;

// café.html, €uro.html and Привет.html: no single 8-bit code page holds all three.
const std::vector<std::string> kNames = {"caf\xC3\xA9.html", "\xE2\x82\xACuro.html",
                                         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.html"};

// The save settings are merged in last, so a key given there wins over the same key of the base
// task.
std::string Task(const nlohmann::json& save)
{
    nlohmann::json task = {{"TaskKind", "Replace"}, {"ReplaceKind", "Text"}, {"OldText", "hello"}, {"NewText", "bye"}};
    task.update(save);
    return task.dump();
}

// Runs tasks over a small site whose file names go beyond ASCII. writeSite() puts the files in
// their starting state and expectEveryNameChanged() checks both the printed rows and the bytes
// written.
class NativeCli : public CliFixture {
protected:
    // Each file contains its own name, so a result stored under another file's name is noticed.
    // Call it again before each run that must find "hello", as a run that overwrites leaves "bye".
    void writeSite()
    {
        for (const std::string& name : kNames)
            write("site/" + name, "hello " + name + "\r\n");
    }

    // Each file of the site is listed as changed and its result, in resultSite, edited.
    void expectEveryNameChanged(const CliResult& result, const char* how, const std::string& resultSite = "site")
    {
        EXPECT_EQ(result.exitCode, 0) << how << "\n" << result.err;
        for (const std::string& name : kNames) {
            // The row is searched for with its status and line break, so a name that is garbled or
            // cut short does not match. The order of the rows is left open.
            EXPECT_NE(result.out.find("Changed\t" + path("site/" + name) + "\n"), std::string::npos)
                << how << ": " << name << "\n" << result.out;
            EXPECT_EQ(read(resultSite + "/" + name), "bye " + name + "\r\n") << how << ": " << name;
        }
        // The 3 is the number of names in kNames and has to change with that list.
        EXPECT_NE(result.out.find("Process done. Modified: 3, Unchanged: 0\n"), std::string::npos) << how;
    }
};

TEST_F(NativeCli, NamesBeyondAsciiThroughPathListAndFolder)
{
    std::string listFile;
    std::vector<std::string> asPaths;
    // The same three paths are prepared twice, as arguments and as a list file with one path on
    // each line.
    for (const std::string& name : kNames) {
        listFile += path("site/" + name) + "\r\n";
        asPaths.push_back(path("site/" + name));
    }
    write("list.txt", listFile);
    struct Case {
        const char* how;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"PATH", asPaths},
        {"--list", {"--list", path("list.txt")}},
        {"--folder", {"--folder", path("site")}},
    };
    for (const Case& c : cases) {
        // Without this the second way of naming the files would find no "hello" left to replace.
        writeSite();
        expectEveryNameChanged(runCli(Task({{"MakeBackup", false}}), c.arguments), c.how);
    }
}

TEST_F(NativeCli, BackupsAndResultsKeepNamesBeyondAscii)
{
    writeSite();
    const std::string backups = "r\xC3\xA9serve";
    expectEveryNameChanged(runCli(Task({{"BackupFolder", path(backups)}}), {"--folder", path("site")}), "backups");
    // Backups go into one dated subfolder for each run. Its name depends on the day and the
    // system, so it is found by listing; a missing backup folder makes the iterator throw and the
    // test fail.
    const std::vector<fs::path> stamps(fs::directory_iterator(file(backups)), fs::directory_iterator());
    // Stops the test here, because stamps[0] is read next.
    ASSERT_EQ(stamps.size(), 1u);
    for (const std::string& name : kNames)
        EXPECT_EQ(cli_test::ReadBytes(stamps[0] / "site" / cli_test::PathOf(name)), "hello " + name + "\r\n") << name;

    // The backup run has overwritten the site, so it is written again.
    writeSite();
    const std::string results = "\xD0\xB8\xD1\x82\xD0\xBE\xD0\xB3";
    expectEveryNameChanged(
        runCli(Task({{"OverwriteOriginal", false}, {"ResultsFolder", path(results)}}), {"--folder", path("site")}),
        "results", results + "/site");
    // With a results folder the originals must keep their text.
    for (const std::string& name : kNames)
        EXPECT_EQ(read("site/" + name), "hello " + name + "\r\n") << name;
}

// Forward slashes are legal in a Windows path: results and backups still find the parent folder.
TEST_F(NativeCli, PathsWrittenWithForwardSlashes)
{
    // On POSIX the path has forward slashes already and the replacement changes nothing; on
    // Windows it gives the mixed spelling that a user may type.
    std::string slashed = cli_test::ProgramString(root);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    write("site/a.html", "hello\r\n");
    write("site/" + kNames[0], "hello\r\n");
    const std::vector<std::string> files = {slashed + "/site/a.html", slashed + "/site/" + kNames[0]};

    // This run writes to the results folder only, so the originals still hold "hello" for the
    // backup run below.
    const CliResult toResults =
        runCli(Task({{"OverwriteOriginal", false}, {"ResultsFolder", slashed + "/out"}}), files);
    EXPECT_EQ(toResults.exitCode, 0) << toResults.err;
    // Rows show each path's normal spelling.
    EXPECT_EQ(toResults.out, "Changed\t" + NormalPathFromHere(files[0]) + "\nChanged\t" +
                                 NormalPathFromHere(files[1]) + "\nProcess done. Modified: 2, Unchanged: 0\n");
    EXPECT_EQ(read("out/site/a.html"), "bye\r\n");
    EXPECT_EQ(read("out/site/" + kNames[0]), "bye\r\n");

    // The slash at the end of the folder's name must not lead to a different place.
    const CliResult backedUp = runCli(Task({{"BackupFolder", slashed + "/backups/"}}), files);
    EXPECT_EQ(backedUp.exitCode, 0) << backedUp.err;
    const std::vector<fs::path> stamps(fs::directory_iterator(file("backups")), fs::directory_iterator());
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_EQ(cli_test::ReadBytes(stamps[0] / "site" / "a.html"), "hello\r\n");
    EXPECT_EQ(cli_test::ReadBytes(stamps[0] / "site" / cli_test::PathOf(kNames[0])), "hello\r\n");
    EXPECT_EQ(read("site/a.html"), "bye\r\n");
}

// The user's short date format, set for quenbrook-cli alone: the user's setting on
// Windows (put back afterwards), the locale on POSIX (made for the test).
class ShortDateFormat {
public:
    // Sets the format or says why it cannot: ready() must be asked before a run relies on it. Each
    // system uses its own argument and ignores the other.
    ShortDateFormat(const fs::path& scratch, const std::string& windowsFormat, const std::string& posixLocale)
    {
#ifdef _WIN32
        (void)scratch;
        (void)posixLocale;
        RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_);
        wchar_t old[256];
        DWORD size = sizeof old;
        DWORD type = 0;
        // Only a plain string counts as an old value to put back.
        hadOld_ = RegQueryValueExW(key_, L"sShortDate", nullptr, &type, reinterpret_cast<BYTE*>(old), &size) ==
                      ERROR_SUCCESS &&
                  type == REG_SZ;
        // The size is in bytes and includes the closing NUL: "dd.MM.yyyy" takes 22 bytes, and 22 /
        // 2 - 1 gives its 10 characters. A size of zero subtracts nothing, so the count cannot
        // wrap.
        if (hadOld_)
            old_.assign(old, size / sizeof(wchar_t) - (size >= sizeof(wchar_t) ? 1 : 0));
        // Widening character by character is right only for ASCII, which the formats here are.
        const std::wstring format(windowsFormat.begin(), windowsFormat.end());
        // The registry wants the size in bytes with the closing NUL, hence the added 1.
        ready_ = RegSetValueExW(key_, L"sShortDate", 0, REG_SZ, reinterpret_cast<const BYTE*>(format.c_str()),
                                static_cast<DWORD>((format.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
        if (!ready_)
            reason_ = "the user's short date setting cannot be written";
#else
        (void)windowsFormat;
        // The C locale is always there, so nothing has to be made; its short date is
        // month/day/year with two digits each.
        if (posixLocale == "C") {
            environment_.emplace_back("LC_ALL", "C");
            ready_ = true;
            return;
        }
        // A locale made for the test, so that no installed one is needed.
        const fs::path folder = scratch / "locales";
        fs::create_directories(folder);
        // The folder gets the very name that LC_ALL asks for, as the C library looks it up by that
        // name under LOCPATH.
        const std::string name = posixLocale + ".UTF-8";
        const std::string command = "localedef -i " + posixLocale + " -f UTF-8 " +
                                    cli_test::ShellQuoted((folder / name).native()) + " > /dev/null 2>&1";
        // localedef may be missing or lack the locale's source. Its output is thrown away, so the
        // exit status is all that tells.
        ready_ = std::system(command.c_str()) == 0;
        if (!ready_)
            reason_ = "localedef cannot make " + name;
        // Only handed to the program that is started; the test's own locale stays as it is.
        environment_ = {{"LOCPATH", folder.native()}, {"LC_ALL", name}};
#endif
    }
    // Runs on each way out of the scope, also after a skip or a failed ASSERT, so the user's
    // setting is put back then too. Where there was no old value, the one written here is deleted.
    ~ShortDateFormat()
    {
#ifdef _WIN32
        if (hadOld_)
            RegSetValueExW(key_, L"sShortDate", 0, REG_SZ, reinterpret_cast<const BYTE*>(old_.c_str()),
                           static_cast<DWORD>((old_.size() + 1) * sizeof(wchar_t)));
        else
            RegDeleteValueW(key_, L"sShortDate");
        RegCloseKey(key_);
#endif
    }
    // A copy would put the setting back and close the key a second time.
    ShortDateFormat(const ShortDateFormat&) = delete;
    ShortDateFormat& operator=(const ShortDateFormat&) = delete;

    bool ready() const { return ready_; }
    const std::string& reason() const { return reason_; }
    // Stays empty on Windows, where the program reads the format from the user's setting instead.
    const std::vector<std::pair<std::string, std::string>>& environment() const { return environment_; }

private:
    bool ready_ = false;
    std::string reason_;
    std::vector<std::pair<std::string, std::string>> environment_;
#ifdef _WIN32
    HKEY key_ = nullptr;
    bool hadOld_ = false;
    std::wstring old_;
#endif
};

// Today's local date in the given strftime form. The forms used here are digits and dots, so the
// test's own locale has no say in them.
std::string Today(const char* format)
{
    const std::time_t now = std::time(nullptr);
    char text[64];
    std::strftime(text, sizeof text, format, std::localtime(&now));
    return text;
}

TEST_F(NativeCli, DatedBackupFolderFollowsTheUsersShortDateFormat)
{
    struct Case {
        const char* name;
        std::string windowsFormat;
        std::string posixLocale;
        const char* stamp;  // strftime's form of the folder's name
    };
    // A slash cannot stand in a folder's name, so the second stamp is six digits in a row.
    const Case cases[] = {
        {"day.month.year", "dd.MM.yyyy", "de_DE", "%d.%m.%Y"},
        {"month/day/year, slashes dropped", "MM/dd/yy", "C", "%m%d%y"},
    };
    for (const Case& c : cases) {
        // Must live until the program has finished, and ends with each pass so that the next
        // format starts from the user's own.
        ShortDateFormat format(root, c.windowsFormat, c.posixLocale);
        // Leaves the whole test, not just this case.
        if (!format.ready())
            GTEST_SKIP() << format.reason();
        // The third character is a dot in "%d.%m.%Y" and a percent sign in "%m%d%y". Each case so
        // gets a backup folder of its own, in which exactly one dated folder is expected.
        const std::string backups = std::string("backups ") + (c.stamp[2] == '.' ? "dotted" : "plain");
        // The date is taken before and after the run and either is accepted, since midnight may
        // pass in between.
        const std::string before = Today(c.stamp);
        write("task.json", Task({{"BackupFolder", path(backups)}}));
        write("a.txt", "hello\r\n");
        const CliResult result = runRaw({"--task", path("task.json"), path("a.txt")}, format.environment());
        const std::string after = Today(c.stamp);
        EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
        std::vector<std::string> stamps;
        for (const auto& entry : fs::directory_iterator(file(backups)))
            stamps.push_back(cli_test::ProgramString(entry.path().filename()));
        ASSERT_EQ(stamps.size(), 1u) << c.name;
        EXPECT_TRUE(stamps[0] == before || stamps[0] == after) << c.name << ": " << stamps[0] << ", not " << before;
    }
}

}  // namespace

// Names the command line did not choose (paths, keys, arguments) are printed on one
// line and, in refusals, cut short.

#include "platform/printable_text.h"
#include "cli_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using cli_test::CliFixture;
using cli_test::CliResult;

constexpr const char* kCatToDog =
    R"({"TaskKind":"Replace","ReplaceKind":"Word","OldWord1":"cat","NewWord1":"dog","MakeBackup":false})";
// The same with backups, so that the run can be undone.
constexpr const char* kCatToDogBackedUp = R"({"TaskKind":"Replace","ReplaceKind":"Word","OldWord1":"cat","NewWord1":"dog"})";
const std::string kEllipsis = "\xE2\x80\xA6";

std::size_t LineCount(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

class PrintedNamesCli : public CliFixture {};

#ifndef _WIN32
TEST_F(PrintedNamesCli, AControlCharacterInAPathIsEscapedSoARowIsOneLine)
{
    struct Case {
        const char* name;
        std::string fileName;
        std::string printed;
    };
    const Case cases[] = {
        {"line break", "a\nb.txt", "a\\nb.txt"},
        {"tab", "a\tb.txt", "a\\tb.txt"},
        {"carriage return", "a\rb.txt", "a\\rb.txt"},
        {"terminal escape", "a\x1b[31mb.txt", "a\\x1b[31mb.txt"},
        {"delete", "a\x7f" "b.txt", "a\\x7fb.txt"},
        {"backslash and UTF-8 stay", "a\\n \xC3\xA9.txt", "a\\n \xC3\xA9.txt"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> modes[] = {{}, {"--dry-run", "--diff"}};
        for (const std::vector<std::string>& mode : modes) {
            write(c.fileName, "cat\n");
            std::vector<std::string> arguments = {path(c.fileName)};
            arguments.insert(arguments.end(), mode.begin(), mode.end());
            const CliResult result = runCli(mode.empty() ? kCatToDogBackedUp : kCatToDog, arguments);
            const std::string& statuses = mode.empty() ? result.out : result.err;
            EXPECT_EQ(result.exitCode, 0) << c.name << "\n" << result.err;
            EXPECT_EQ(statuses, "Changed\t" + path("") + c.printed + "\nProcess done. Modified: 1, Unchanged: 0\n")
                << c.name;
            if (mode.empty()) {
                const CliResult undone = runRaw({"--undo", "last"});
                EXPECT_EQ(undone.out, "Restored\t" + path("") + c.printed + "\nUndo done. Restored: 1, Removed: 0, Kept: 0\n")
                    << c.name << "\n" << undone.err;
            }
        }
        write(c.fileName, std::string("\0binary", 7));
        const CliResult skipped = runCli(kCatToDog, {path(c.fileName)});
        EXPECT_EQ(LineCount(skipped.err), 1u) << c.name << ": the skip's reason on one line\n" << skipped.err;
        EXPECT_EQ(skipped.err.rfind(path("") + c.printed + ": ", 0), 0u) << c.name << "\n" << skipped.err;
    }
}
#endif

TEST_F(PrintedNamesCli, ARefusalCutsALongKeyOrArgumentShort)
{
    const std::string ascii(kEchoCharacters, 'k');
    const std::string wide = "\xC3\xA9";  // one character, two bytes
    std::string wideKey;
    for (std::size_t i = 0; i <= kEchoCharacters; ++i)
        wideKey += wide;
    struct Case {
        const char* name;
        std::string key;
        std::string echoed;
    };
    const Case cases[] = {
        {"one below", ascii.substr(1), ascii.substr(1)},
        {"at the limit", ascii, ascii},
        {"one above", ascii + "x", ascii + kEllipsis},
        {"characters, not bytes", wideKey, wideKey.substr(0, 2 * kEchoCharacters) + kEllipsis},
        {"four megabytes", std::string(4 << 20, 'z'), std::string(kEchoCharacters, 'z') + kEllipsis},
    };
    for (const Case& c : cases) {
        const CliResult result = runCli("{\"" + c.key + "\": 1}", {path("none.txt")});
        EXPECT_EQ(result.exitCode, 2) << c.name;
        EXPECT_EQ(result.err, "quenbrook-cli: unknown task key \"" + c.echoed + "\"\n") << c.name;
    }

    const std::string longOption = "--" + std::string(1 << 15, 'o') + "\n";
    const CliResult option = runRaw({longOption});
    EXPECT_EQ(option.exitCode, 2);
    EXPECT_EQ(option.err, "quenbrook-cli: unknown option --" + std::string(kEchoCharacters - 2, 'o') + kEllipsis + "\n");

    const CliResult select = runCli(kCatToDog, {"--select", "/" + std::string(1 << 14, 's')});
    EXPECT_EQ(select.exitCode, 2);
    EXPECT_EQ(select.err, "quenbrook-cli: --select: no row of the list has the path /" +
                              std::string(kEchoCharacters - 1, 's') + kEllipsis + "\n");
}

TEST_F(PrintedNamesCli, TheParsersQuoteOfABrokenTaskFileIsCutShort)
{
    const std::string broken[] = {
        "{\"OldWord1\": \"" + std::string(1 << 20, 'x'),      // a string that never ends
        "{\"LineBegin\": 1" + std::string(1 << 20, '2') + ".x}",  // a number that goes wrong at its end
        std::string(1 << 20, '9') + "e999",                      // a number too big, outside any key
        "{\"a\": \"b\"\n" + std::string(1 << 20, 'y'),          // text after the value
    };
    for (const std::string& task : broken) {
        const CliResult result = runCli(task, {path("none.txt")});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err.rfind("quenbrook-cli: the task file is not valid JSON: ", 0), 0u) << result.err;
        EXPECT_LT(result.err.size(), 400u) << result.err.substr(0, 400);
        EXPECT_EQ(LineCount(result.err), 1u);
    }
}

}  // namespace

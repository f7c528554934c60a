// A UTF-16 file of odd length keeps its lone last byte through every save form and the diff.

#include "cli_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using cli_test::CliFixture;
using cli_test::CliResult;

using S = std::string;

constexpr const char* kCatToDog = R"("TaskKind":"Replace","ReplaceKind":"Word","OldWord1":"cat","NewWord1":"dog","MakeBackup":false)";

struct OddFile {
    const char* name;
    std::string before;
    std::string keep, plain, unicode;  // after the edit, in each save form
};

const OddFile kOddFiles[] = {
    {"LE, edited last line", S("\xFF\xFE" "c\0a\0t\0y", 9), S("\xFF\xFE" "d\0o\0g\0y", 9), "dogy",
     S("\xFF\xFE" "d\0o\0g\0\r\0\n\0y", 13)},
    {"BE, edited last line", S("\xFE\xFF\0c\0a\0t\x42", 9), S("\xFE\xFF\0d\0o\0g\x42", 9), "dogB",
     S("\xFF\xFE" "d\0o\0g\0\r\0\n\0\x42", 13)},
    {"LE, last line untouched", S("\xFF\xFE" "c\0a\0t\0\n\0x\0y", 13), S("\xFF\xFE" "d\0o\0g\0\n\0x\0y", 13),
     "dog\r\nxy", S("\xFF\xFE" "d\0o\0g\0\r\0\n\0x\0\r\0\n\0y", 19)},
};

class OddUtf16Cli : public CliFixture {
protected:
    CliResult edit(const OddFile& file, const std::string& form, std::vector<std::string> options = {})
    {
        write("odd.txt", file.before);
        options.insert(options.begin(), path("odd.txt"));
        return runCli("{" + S(kCatToDog) + "," + form + "}", options);
    }
};

TEST_F(OddUtf16Cli, EverySaveFormEndsWithTheLoneByte)
{
    for (const OddFile& file : kOddFiles) {
        const std::pair<const char*, const std::string*> forms[] = {
            {R"("KeepFormat":true)", &file.keep},
            {R"("KeepFormat":false)", &file.plain},
            {R"("KeepFormat":false,"SaveUnicode":true)", &file.unicode},
        };
        for (const auto& [form, after] : forms) {
            const CliResult result = edit(file, form);
            EXPECT_EQ(result.exitCode, 0) << file.name << " " << form << "\n" << result.err;
            EXPECT_EQ(read("odd.txt"), *after) << file.name << " " << form;
        }
    }
}

#ifndef _WIN32
TEST_F(OddUtf16Cli, TheDryRunsDiffAppliedByPatchGivesTheSameBytes)
{
    if (std::system("patch --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no patch program";
    for (const OddFile& file : kOddFiles) {
        const CliResult dry = edit(file, R"("KeepFormat":true)", {"--dry-run", "--diff"});
        ASSERT_EQ(dry.exitCode, 0) << file.name << "\n" << dry.err;
        EXPECT_EQ(read("odd.txt"), file.before) << file.name;
        write("change.diff", dry.out);
        ASSERT_EQ(std::system(("patch -s -p0 -d / < " + cli_test::ShellQuoted(path("change.diff"))).c_str()), 0)
            << file.name << "\n" << dry.out;
        EXPECT_EQ(read("odd.txt"), file.keep) << file.name;
    }
}
#endif

}  // namespace

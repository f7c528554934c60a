#include "cli_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;
using cli_test::CliResult;

constexpr const char* kReplaceHello = R"("TaskKind":"Replace","ReplaceKind":"Text","OldText":"hello","NewText":"bye","MakeBackup":false)";

class EncodingCli : public CliFixture {
protected:
    CliResult edit(const std::string& members, std::vector<std::string> arguments = {})
    {
        write("doc.txt", "hello\n");
        arguments.push_back(path("doc.txt"));
        return runCli(std::string("{") + kReplaceHello + members + "}", arguments);
    }
};

TEST_F(EncodingCli, TheTaskKeyAndTheOptionTakeAutoUtf8OrAListedName)
{
    std::vector<const char*> names = {"auto", "utf-8", "UTF-8", "windows-1252", "iso-8859-2", "Shift_JIS", "koi8-u"};
#ifndef _WIN32
    // The Windows build converts through the system's code pages, and wine, where it is
    // tested, has none for ISO-8859-16.
    names.push_back("ISO-8859-16");
#endif
    for (const char* name : names) {
        const CliResult fromTask = edit(std::string(R"(,"Encoding":")") + name + "\"");
        EXPECT_EQ(fromTask.exitCode, 0) << name << "\n" << fromTask.err;
        EXPECT_EQ(read("doc.txt"), "bye\n") << name;
        const CliResult fromOption = edit("", {"--encoding", name});
        EXPECT_EQ(fromOption.exitCode, 0) << name << "\n" << fromOption.err;
    }
}

TEST_F(EncodingCli, AnEncodingNotInTheListIsAUsageError)
{
    struct Case {
        const char* members;
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {R"(,"Encoding":"latin1")", {}, "task key \"Encoding\": expected \"auto\", \"utf-8\" or an encoding name, windows-1250, "},
        {R"(,"Encoding":"ISO-8859-12")", {}, "ISO-8859-11, ISO-8859-13"},
        {R"(,"Encoding":1252)", {}, "task key \"Encoding\": expected a string"},
        {"", {"--encoding", "latin1"}, "--encoding takes auto, utf-8 or an encoding name (see --help), not latin1"},
    };
    for (const Case& c : cases) {
        const CliResult result = edit(c.members, c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.members;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(read("doc.txt"), "hello\n") << "nothing is written";
    }
    const CliResult noValue = runCli(std::string("{") + kReplaceHello + "}", {path("doc.txt"), "--encoding"});
    EXPECT_EQ(noValue.exitCode, 2);
    EXPECT_NE(noValue.err.find("--encoding needs a value"), std::string::npos) << noValue.err;
}

TEST_F(EncodingCli, HelpNamesTheOptionAndItsEncodings)
{
    const CliResult help = runRaw({"--help"});
    EXPECT_NE(help.out.find("--encoding auto|utf-8|NAME"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("KOI8-R, KOI8-U, Shift_JIS, EUC-JP, GB18030, Big5, EUC-KR"), std::string::npos) << help.out;
}

}  // namespace

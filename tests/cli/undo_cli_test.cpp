// --undo on what is no record, and on a record changed since its run.
#ifndef _WIN32

#include "tests/cli/cli_harness.h"

#include <sys/stat.h>

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

class UndoCli : public CliFixture {
protected:
    fs::path runsFolder() const { return root / "data" / "Tolvarin" / "Quenbrook" / "Runs"; }
};

TEST_F(UndoCli, WhatIsNoRegularFileIsRefusedAtOnce)
{
    ASSERT_EQ(mkfifo(file("fifo.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", file("zero.json"));
    for (const char* name : {"fifo.json", "zero.json"}) {
        const CliResult undo = runRaw({"--undo", path(name)});
        EXPECT_EQ(undo.exitCode, 1) << name;
        EXPECT_EQ(undo.out, "") << name;
        EXPECT_EQ(undo.err, "The run record cannot be read: not a regular file\n") << name;
    }
}

TEST_F(UndoCli, ARecordChangedSinceItsRunChangesNothing)
{
    write("tree/f3.html", "f3 cat\n");
    const std::string task = std::string(R"({"TaskKind":"Replace","ReplaceKind":"Word","OldWord1":"cat","NewWord1":"dog")") +
                             Member("BackupFolder", path("backups")) + "}";
    ASSERT_EQ(runCli(task, {path("tree/f3.html")}).exitCode, 0);
    const std::vector<fs::path> records{fs::directory_iterator(runsFolder()), fs::directory_iterator()};
    ASSERT_EQ(records.size(), 1u);
    std::string text = ReadBytes(records[0]);
    const std::string original = "\"path\":\"" + path("tree/f3.html") + "\"";
    const std::size_t at = text.find(original);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, original.size(), "\"path\":\"" + path("tree/f3.htmX") + "\"");
    WriteBytes(records[0], text);

    const CliResult undo = runRaw({"--undo", "last"});
    EXPECT_EQ(undo.exitCode, 1);
    EXPECT_EQ(undo.out, "");
    EXPECT_EQ(undo.err,
              "The run record is damaged (its checksum does not match), so nothing of it is undone; nothing was changed.\n");
    EXPECT_EQ(read("tree/f3.html"), "f3 dog\n");
}

}  // namespace

#endif

#include "cli/arguments.h"
#include "cli/usage_error.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// The message of the UsageError a step throws, or "" when it throws none.
template <typename Step>
std::string UsageErrorOf(Step step)
{
    try {
        step();
    } catch (const UsageError& error) {
        return error.what();
    }
    return "";
}

std::string ParseRefusal(const Arguments& arguments)
{
    return UsageErrorOf([&] { ParseCommandLine(arguments); });
}

TEST(ParseCommandLine, ListStepsKeepTheirOrderAndTheScanOptionsInForceWhereAFolderStands)
{
    const CommandLine line = ParseCommandLine({"a.txt", "--no-subfolders", "--name-filter", "x", "--folder", "d",
                                               "--type-filter", "4", "--extensions", "cfg", "--folder", "e",
                                               "--uncheck", "a.txt", "--select", "e/f.cfg", "--list", "-"});
    using Kind = ListStep::Kind;
    ASSERT_EQ(line.steps.size(), 6u);
    const Kind kinds[] = {Kind::AddPath, Kind::ScanFolder, Kind::ScanFolder, Kind::Uncheck, Kind::Select, Kind::AddList};
    const char* values[] = {"a.txt", "d", "e", "a.txt", "e/f.cfg", "-"};
    for (std::size_t i = 0; i < line.steps.size(); ++i) {
        EXPECT_EQ(line.steps[i].kind, kinds[i]) << i;
        EXPECT_EQ(line.steps[i].value, values[i]) << i;
    }
    const FolderScanSettings& first = line.steps[1].scan;
    EXPECT_FALSE(first.IncludeSubfolders);
    EXPECT_EQ(first.NameFilter, "x");
    EXPECT_EQ(first.TypeFilter, FolderScanSettings().TypeFilter) << "a later --type-filter does not reach back";
    const FolderScanSettings& second = line.steps[2].scan;
    EXPECT_FALSE(second.IncludeSubfolders);
    EXPECT_EQ(second.TypeFilter, 4);
    EXPECT_EQ(second.ExtensionList, "cfg");
    EXPECT_TRUE(line.steps[0].scan.IncludeSubfolders) << "a path takes the options before it";
}

TEST(ParseCommandLine, WhatLooksLikeAnOptionIsAPathOrAValueWhereItStands)
{
    struct Case {
        const char* name;
        Arguments arguments;
        std::string path;      // the one AddPath step expected, "" for none
        std::string taskFile;
        bool help;
    };
    const Case cases[] = {
        {"after --", {"--", "--help"}, "--help", "", false},
        {"a second -- is a path", {"--", "--"}, "--", "", false},
        {"one dash", {"-x"}, "-x", "", false},
        {"a lone dash", {"-"}, "-", "", false},
        {"an option's value", {"--task", "--help"}, "", "--help", false},
        {"standard input as the task", {"--task", "-", "--help"}, "", "-", true},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        if (c.path.empty()) {
            EXPECT_TRUE(line.steps.empty()) << c.name;
        } else {
            ASSERT_EQ(line.steps.size(), 1u) << c.name;
            EXPECT_EQ(line.steps[0].kind, ListStep::Kind::AddPath) << c.name;
            EXPECT_EQ(line.steps[0].value, c.path) << c.name;
        }
        EXPECT_EQ(line.taskFile, c.taskFile) << c.name;
        EXPECT_EQ(line.hasTask, !c.taskFile.empty()) << c.name;
        EXPECT_EQ(line.help, c.help) << c.name;
    }
}

TEST(ParseCommandLine, RunOptionsAreSetAndTheirDefaultsKept)
{
    const CommandLine defaults = ParseCommandLine({});
    EXPECT_TRUE(defaults.stopOnFailure);
    EXPECT_EQ(defaults.jobs, 0u) << "as many as the machine has cores";
    EXPECT_FALSE(defaults.preview || defaults.dryRun || defaults.diff || defaults.noRecord || defaults.hasTask);

    const CommandLine line = ParseCommandLine({"--preview", "--dry-run", "--no-record", "--diff", "--report", "r.json",
                                               "--undo", "last", "--on-failure", "continue", "--version"});
    EXPECT_TRUE(line.preview && line.dryRun && line.noRecord && line.diff && line.version);
    EXPECT_EQ(line.reportFile, "r.json");
    EXPECT_EQ(line.undoRecord, "last");
    EXPECT_FALSE(line.stopOnFailure);
    EXPECT_TRUE(ParseCommandLine({"--on-failure", "continue", "--on-failure", "stop"}).stopOnFailure)
        << "the last answer counts";
}

TEST(ParseCommandLine, NumbersAreTakenInTheirRangeAndRefusedJustOutsideIt)
{
    constexpr long long kRefused = -1;
    struct Case {
        const char* option;
        const char* value;
        long long parsed;
    };
    const Case cases[] = {
        {"--jobs", "1", 1},          {"--jobs", "1024", 1024},     {"--jobs", "0", kRefused},
        {"--jobs", "1025", kRefused}, {"--jobs", "", kRefused},     {"--jobs", "+1", kRefused},
        {"--jobs", " 1", kRefused},  {"--jobs", "1x", kRefused},   {"--jobs", "-1", kRefused},
        {"--jobs", "99999999999999999999", kRefused},
        {"--type-filter", "0", 0},   {"--type-filter", "4", 4},    {"--type-filter", "5", kRefused},
        {"--type-filter", "-1", kRefused}, {"--type-filter", "00", kRefused}, {"--type-filter", "", kRefused},
    };
    for (const Case& c : cases) {
        const std::string option = c.option;
        const bool jobs = option == "--jobs";
        const Arguments arguments = {option, c.value, "--folder", "d"};
        if (c.parsed == kRefused) {
            EXPECT_EQ(ParseRefusal(arguments), jobs ? "--jobs takes a whole number from 1 to 1024"
                                                    : "--type-filter takes a number from 0 to 4")
                << option << " " << c.value;
            continue;
        }
        const CommandLine line = ParseCommandLine(arguments);
        const long long parsed = jobs ? static_cast<long long>(line.jobs) : line.steps.at(0).scan.TypeFilter;
        EXPECT_EQ(parsed, c.parsed) << option << " " << c.value;
    }
}

TEST(ParseCommandLine, AFindPrintsInTheFormItsLastFormOptionNames)
{
    struct Case {
        Arguments arguments;
        std::optional<FindForm> form;
        ColourChoice colour = ColourChoice::Auto;
    };
    const Case cases[] = {
        {{"--task", "t.json"}, std::nullopt},
        {{"--find"}, FindForm::Lines},
        {{"--count"}, FindForm::Count},
        {{"--find", "--count"}, FindForm::Count},
        {{"--count", "--find"}, FindForm::Count},
        {{"--count-matches", "--count-matches"}, FindForm::CountMatches},
        {{"--json", "--find"}, FindForm::Json},
        {{"--find", "--color", "always"}, FindForm::Lines, ColourChoice::Always},
        {{"--color", "never", "--find"}, FindForm::Lines, ColourChoice::Never},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.find, c.form) << c.arguments.back();
        EXPECT_EQ(line.colour, c.colour) << c.arguments.back();
    }
}

TEST(ParseCommandLine, BadOptionsAreRefusedWithWhatIsWrong)
{
    struct Case {
        Arguments arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--task"}, "--task needs a value"},
        {{"a.txt", "--folder"}, "--folder needs a value"},
        {{"--jobs"}, "--jobs needs a value"},
        {{"--report", ""}, "--report needs a file name"},
        {{"--undo", ""}, "--undo needs a run record or last"},
        {{"--on-failure", "Stop"}, "--on-failure takes stop or continue"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--Help"}, "unknown option --Help"},
        {{"--a\tb\x1b"}, "unknown option --a\\tb\\x1b"},
        {{"--help", "--bogus"}, "unknown option --bogus"},
        {{"--", "a", "--task"}, ""},
        {{"--count", "--json"}, "only one of --count, --count-matches and --json can be given"},
        {{"--json", "--find", "--count-matches"}, "only one of --count, --count-matches and --json can be given"},
        {{"--color", "yes"}, "--color takes auto, always or never"},
        {{"--color"}, "--color needs a value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRefusal(c.arguments), c.message) << c.arguments.back();
}

TEST(RefuseOptionsThatClash, AnUndoStandsAloneAndAPreviewOnlyPreviews)
{
    const std::string undoAlone = "--undo takes no task, files or run options";
    const std::string noTask = "--task FILE is required (see --help)";
    const std::string previewAlone = "--preview cannot be combined with --dry-run, --diff or --report";
    const std::string findAlone =
        "--find, --count, --count-matches and --json cannot be combined with --preview, --dry-run, --diff or --report";
    struct Case {
        Arguments arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--task", "t.json"}, ""},
        {{"--task", "t.json", "--dry-run", "--diff", "--report", "r", "--no-record", "--jobs", "2"}, ""},
        {{}, noTask},
        {{"a.txt", "--dry-run"}, noTask},
        {{"--undo", "last"}, ""},
        {{"--undo", "last", "--no-record", "--jobs", "2", "--on-failure", "continue"}, ""},
        {{"--undo", "last", "--task", "t.json"}, undoAlone},
        {{"--undo", "last", "a.txt"}, undoAlone},
        {{"--undo", "last", "--folder", "d"}, undoAlone},
        {{"--undo", "last", "--preview"}, undoAlone},
        {{"--undo", "last", "--dry-run"}, undoAlone},
        {{"--undo", "last", "--diff"}, undoAlone},
        {{"--undo", "last", "--report", "r"}, undoAlone},
        {{"--task", "t.json", "--preview", "a.txt", "--select", "a.txt"}, ""},
        {{"--task", "t.json", "--preview", "--dry-run"}, previewAlone},
        {{"--task", "t.json", "--preview", "--diff"}, previewAlone},
        {{"--task", "t.json", "--preview", "--report", "r"}, previewAlone},
        {{"--task", "t.json", "--find", "--jobs", "2", "--color", "never", "--encoding", "utf-8"}, ""},
        {{"--undo", "last", "--count"}, undoAlone},
        {{"--task", "t.json", "--find", "--preview"}, findAlone},
        {{"--task", "t.json", "--json", "--dry-run"}, findAlone},
        {{"--task", "t.json", "--count", "--diff"}, findAlone},
        {{"--task", "t.json", "--count-matches", "--report", "r"}, findAlone},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        EXPECT_EQ(UsageErrorOf([&] { RefuseOptionsThatClash(line); }), c.message) << shown;
    }
}

}  // namespace

// The folder scan's exclusions on the command line: each option, the folders it applies
// to, and the summary of what was left out.

#include "cli_harness.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cli_test::CliFixture;
using cli_test::CliResult;

constexpr const char* kCatToDog =
    R"({"TaskKind":"Replace","ReplaceKind":"Word","OldWord1":"cat","NewWord1":"dog","MakeBackup":false})";

class ScanExclusionsCli : public CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        // A repository as git leaves it on disk (HEAD is what marks it), so that no git need be installed.
        write("site/.git/HEAD", "ref: refs/heads/main\n");
        write("site/.git/config", "[core]\n\tbare = false\n");
        write("site/.gitignore", "node_modules/\n*.log\n");
        for (const char* file : {"index.html", "app.js", "app.min.js", "debug.log", "node_modules/dep/dep.js",
                                 ".env", "dist/bundle.js", "src/main.js"})
            write(std::string("site/") + file, "cat\n");
        write("site/big.js", std::string(2 * 1024 * 1024, 'c') + " cat\n");
        write("home/.config/git/ignore", "");
    }

    // The rows a dry run gives, relative to the site folder.
    std::set<std::string> rows(const std::vector<std::string>& scanOptions, CliResult* out = nullptr)
    {
        std::vector<std::string> arguments = {"--dry-run"};
        arguments.insert(arguments.end(), scanOptions.begin(), scanOptions.end());
        write("task.json", kCatToDog);
        std::vector<std::string> all = {"--task", path("task.json")};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const CliResult result = runRaw(all, {{"HOME", path("home")}, {"XDG_CONFIG_HOME", path("home/.config")}});
        std::set<std::string> found;
        std::istringstream lines(result.out);
        const std::string prefix = path("site") + std::string(1, path("a/b")[path("a").size()]);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos || line.compare(tab + 1, prefix.size(), prefix) != 0)
                continue;
            std::string relative = line.substr(tab + 1 + prefix.size());
            for (char& c : relative)
                if (c == '\\')
                    c = '/';
            found.insert(relative);
        }
        if (out != nullptr)
            *out = result;
        return found;
    }
};

TEST_F(ScanExclusionsCli, EachOptionChangesTheListAsItSays)
{
    const std::vector<std::string> all = {"--type-filter", "3"};
    const auto with = [&](std::vector<std::string> options) {
        options.insert(options.begin(), all.begin(), all.end());
        options.push_back("--folder");
        options.push_back(path("site"));
        return options;
    };
    const std::set<std::string> byDefault = {"app.js", "app.min.js", "big.js", "dist/bundle.js", "index.html",
                                             "src/main.js"};
    CliResult result;
    EXPECT_EQ(rows(with({}), &result), byDefault);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, path("site") + ": 6 added; left out: 1 file and 1 folder ignored by Git, "
                                         "1 version-control folder, 2 hidden files\n");

    std::set<std::string> noIgnore = byDefault;
    noIgnore.insert({"debug.log", "node_modules/dep/dep.js"});
    EXPECT_EQ(rows(with({"--no-ignore"})), noIgnore);

    std::set<std::string> hidden = byDefault;
    hidden.insert({".env", ".gitignore"});
    EXPECT_EQ(rows(with({"--hidden"})), hidden) << ".git stays out with hidden files in";

    std::set<std::string> vcs = rows(with({"--vcs-folders"}));
    EXPECT_EQ(vcs.count(".git/HEAD"), 1u);
    EXPECT_EQ(vcs.count(".env"), 0u);

    EXPECT_EQ(rows(with({"--include", "*.html;src/*.js"})), (std::set<std::string>{"index.html", "src/main.js"}));
    EXPECT_EQ(rows(with({"--exclude", "*.min.js; dist/"}), &result),
              (std::set<std::string>{"app.js", "big.js", "index.html", "src/main.js"}));
    EXPECT_NE(result.err.find("1 file and 1 folder excluded by pattern"), std::string::npos) << result.err;
    EXPECT_EQ(rows(with({"--max-size", "1.5"}), &result),
              (std::set<std::string>{"app.js", "app.min.js", "dist/bundle.js", "index.html", "src/main.js"}));
    EXPECT_NE(result.err.find("1 file larger than 1.5 MB"), std::string::npos) << result.err;
    // Include globs work beside the type filter: the Html filter and *.js leave nothing.
    EXPECT_EQ(rows({"--include", "*.js", "--folder", path("site")}), (std::set<std::string>{}));
}

TEST_F(ScanExclusionsCli, OptionsApplyToTheFoldersThatFollowThem)
{
    write("other/keep.log", "cat\n");
    const std::set<std::string> found =
        rows({"--type-filter", "3", "--folder", path("site"), "--no-ignore", "--include", "*.log", "--folder",
              path("other")});
    EXPECT_EQ(found.count("debug.log"), 0u) << "the first --folder keeps Git's rules";
    EXPECT_EQ(found.count("app.js"), 1u);
}

TEST_F(ScanExclusionsCli, BadSizesAreUsageErrorsAndHelpNamesTheOptions)
{
    for (const char* size : {"0", "-1", "ten", "", "1e400", "5MB"}) {
        const CliResult result = runCli(kCatToDog, {"--max-size", size, "--folder", path("site")});
        EXPECT_EQ(result.exitCode, 2) << size;
        EXPECT_NE(result.err.find("--max-size takes a number of megabytes above 0"), std::string::npos) << size;
    }
    const CliResult help = runRaw({"--help"});
    for (const char* option : {"--include GLOBS", "--exclude GLOBS", "--no-ignore", "--hidden", "--vcs-folders",
                               "--max-size MB"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace

#pragma once

// Holds quenbrook-cli --find against ripgrep on a generated tree: files of several line
// breaks and encodings, with many matches to a line and text beyond ASCII.

#include "cli_harness.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace cli_test {

inline bool HasRipgrep()
{
#ifdef _WIN32
    return false;
#else
    return std::system("command -v rg > /dev/null 2>&1") == 0;
#endif
}

inline std::vector<std::string> SortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

inline std::string Utf16(const std::string& utf8, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        const auto unit = [&](char16_t u) {
            out += static_cast<char>(bigEndian ? u >> 8 : u & 0xFF);
            out += static_cast<char>(bigEndian ? u & 0xFF : u >> 8);
        };
        if (code >= 0x10000) {
            unit(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            unit(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            unit(static_cast<char16_t>(code));
        }
    }
    return out;
}

// A tree of files under "tree" for quenbrook-cli, and the same text under "oracle" as ripgrep
// reads it: ripgrep ends lines at LF only, so a CR-only file is given to it with LF breaks.
class FindOracleFixture : public CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        if (!HasRipgrep())
            GTEST_SKIP() << "ripgrep (rg) is not installed";
        std::mt19937 random(38);
        static const char* const words[] = {"hello", "Hello", "HELLO", "hellohello", "help", "héllo", "HÉLLO",
                                            "world", "wor", "a_hello", "hello_b", "x", "😀hello", "Ünïcode",
                                            "hel", "lo", "123", "4567", "self-help"};
        constexpr std::size_t kWords = sizeof words / sizeof *words;
        static const char* const breaks[] = {"\n", "\r\n", "\r"};
        for (int file = 0; file < 48; ++file) {
            std::string text;
            const int form = file % 6;  // 0-2: UTF-8 with each break, 3: UTF-16LE, 4: UTF-16BE, 5: LF, long lines
            const std::string lineBreak = form <= 2 ? breaks[form] : "\n";
            const int lines = 1 + static_cast<int>(random() % 30);
            for (int i = 0; i < lines; ++i) {
                const int count = form == 5 ? 400 : static_cast<int>(random() % 9);
                for (int w = 0; w < count; ++w)
                    text += std::string(words[random() % kWords]) + (random() % 3 ? " " : "");
                if (i + 1 < lines || random() % 2)
                    text += lineBreak;
            }
            const std::string name = "d" + std::to_string(file % 4) + "/f" + std::to_string(file) + ".txt";
            std::string oracle = text;
            if (form == 2)
                std::replace(oracle.begin(), oracle.end(), '\r', '\n');
            write("tree/" + name, form == 3 || form == 4 ? Utf16(text, form == 4) : text);
            write("oracle/" + name, oracle);
        }
        // Bytes that are no UTF-8: a UTF-8 file keeps them, and columns count them, as rg's do. (No
        // word touches them: rg -w takes no such byte for the edge of a word.)
        const std::string invalid = "caf\xE9 hello \xFF hello h\xC3llo\nhello \x80\xBF hello\n";
        write("tree/invalid.txt", invalid);
        write("oracle/invalid.txt", invalid);
    }

    // ripgrep's answer, its paths made the tree's and a CR before the line's end taken off.
    std::vector<std::string> ripgrep(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), "--no-config");
        arguments.push_back(path("oracle"));
        const CliResult result = RunOracle(arguments);
        std::vector<std::string> lines;
        for (std::string line : SortedLines(result.out)) {
            const std::string from = path("oracle"), to = path("tree");
            if (line.rfind(from, 0) == 0)
                line = to + line.substr(from.size());
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    CliResult RunOracle(const std::vector<std::string>& arguments) const
    {
        CliResult result;
        result.exitCode = RunProcess({"rg", arguments, root, {}, root / "rg-out.txt", root / "rg-err.txt"});
        result.out = ReadBytes(root / "rg-out.txt");
        result.err = ReadBytes(root / "rg-err.txt");
        return result;
    }

    static std::string WordTask(const std::string& settings)
    {
        return "{\"TaskKind\": \"Replace\", \"ReplaceKind\": \"Word\", " + settings + "}";
    }

    CliResult findTask(const std::string& task, const std::vector<std::string>& options) const
    {
        std::vector<std::string> arguments = {"--type-filter", "3", "--folder", path("tree")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runCli(task, arguments);
    }

    CliResult find(const std::string& settings, const std::vector<std::string>& options) const
    {
        return findTask(WordTask(settings), options);
    }

    // A word task's --find, --count and --count-matches, each against ripgrep's.
    void expectSameAsRipgrep(const std::string& settings, const std::vector<std::string>& rgOptions) const
    {
        expectTaskSameAsRipgrep(WordTask(settings), rgOptions);
    }

    void expectTaskSameAsRipgrep(const std::string& task, const std::vector<std::string>& rgOptions) const
    {
        struct Form {
            const char* option;
            const char* rgOption;
        };
        for (const Form& form : {Form{"--find", "--vimgrep"}, Form{"--count", "--count"},
                                 Form{"--count-matches", "--count-matches"}}) {
            SCOPED_TRACE(form.option);
            std::vector<std::string> rg = rgOptions;
            rg.push_back(form.rgOption);
            const std::vector<std::string> expected = ripgrep(rg);
            const CliResult found = findTask(task, {form.option});
            EXPECT_EQ(found.exitCode, expected.empty() ? 1 : 0) << found.err;
            EXPECT_EQ(SortedLines(found.out), expected);
            if (std::string(form.option) == "--find") {
                EXPECT_GT(expected.size(), 50u) << "the case finds too little to show a fault";
            }
        }
    }
};

}  // namespace cli_test

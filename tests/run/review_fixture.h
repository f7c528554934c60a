#pragma once

// A real temporary tree for the dry-run, record and undo tests.

#include "core/edit_task.h"
#include "platform/local_file_system.h"
#include "tests/fakes/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

namespace review_test {

namespace fs = std::filesystem;

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root / "tree");
        task.TaskKind = TaskKind::Replace;
        task.ReplaceKind = ReplaceKind::Word;
        task.word.OldWord1 = u"cat";
        task.word.NewWord1 = u"dog";
        task.save.BackupFolder = (root / "backups").string();
    }

    std::string write(const std::string& relative, const std::string& bytes) const
    {
        // Makes missing parent folders and replaces an existing file. Binary mode keeps line
        // breaks as given, and the stream closes at the end of its statement, so the bytes can be
        // read as soon as the path is returned.
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path.string();
    }
    static std::string read(const fs::path& path)
    {
        // A file that cannot be opened reads as empty.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every file under a folder and its bytes.
    static std::map<std::string, std::string> snapshot(const fs::path& folder)
    {
        // A missing folder gives an empty map. Folders are entered with a marker text, so even a
        // new empty folder makes two snapshots differ.
        std::map<std::string, std::string> files;
        if (!fs::exists(folder))
            return files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            files[entry.path().string()] = entry.is_regular_file() ? read(entry.path()) : std::string("<folder>");
        return files;
    }
    // A tree of files in several folders, encodings and line breaks, about half with the word.
    std::vector<std::string> generateTree(unsigned seed, int count)
    {
        // The generator's sequence is fixed by the standard and is used with plain remainders, so
        // a seed gives the same tree with any standard library.
        std::mt19937 random(seed);
        const std::vector<std::string> breaks = {"\n", "\r\n", "\r"};
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            std::string text;
            const std::string& lineBreak = breaks[random() % breaks.size()];
            // From 0 to 11 lines, so a file can be empty. The text added below has no break after
            // it, which gives files with and without a final break.
            for (int line = random() % 12; line > 0; --line)
                text += (random() % 3 == 0 ? "a cat sat" : "plain words") + lineBreak;
            if (random() % 2)
                text += "last cat";
            if (i % 5 == 0) {  // UTF-16LE with its mark
                std::string wide = "\xFF\xFE";
                // The text is plain ASCII, so a zero byte after each character is enough to make
                // it UTF-16LE.
                for (const char c : text)
                    wide += std::string{c, '\0'};
                text = wide;
            }
            paths.push_back(write("tree/folder" + std::to_string(i % 3) + "/file" + std::to_string(i) + ".txt", text));
        }
        return paths;
    }

    scratch::ScratchFolder scratch_;
    const fs::path& root = scratch_.root();
    EditTask task;
    LocalFileSystem files;
};

}  // namespace review_test

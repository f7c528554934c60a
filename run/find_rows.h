#pragma once

#include "core/document_find.h"
#include "core/edit_task.h"
#include "filelist/file_list.h"
#include "platform/file_system.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// What became of one file of a find.
struct FileFound {
    enum class Kind {
        Searched,
        Skipped,  // a binary file
        Failed,   // it could not be read, or a match ran past the engine's limits
        Missing,  // gone since the list was made
    } kind = Kind::Searched;
    std::size_t matches = 0;
    std::size_t lines = 0;  // lines with matches
    std::string reason;  // of a skip or a failure
};

// What a find tells whoever started it: on the thread that started it, file by file in list
// order, each file's lines as it found them.
class FindSink {
public:
    virtual ~FindSink() = default;
    virtual void lineFound(const std::string& path, const FoundLine& line) = 0;
    // A checked row's file after its lines; row is its place in the list.
    virtual void fileSearched(std::size_t row, const std::string& path, const FileFound& found)
    {
        (void)row, (void)path, (void)found;
    }
    // taken of the checked rows have been told.
    virtual void progress(std::size_t taken) { (void)taken; }
};

struct FindOutcome {
    std::vector<std::string> refusals;  // the find did not start, for these reasons
    bool stopped = false;
    std::size_t matches = 0;
    std::size_t filesWithMatches = 0;
    std::size_t filesFailed = 0;  // failed or missing
};

// Lists every match of the task's find texts in the checked files of list, on jobs workers
// (1 finds in turn on this thread), until stop is set. Nothing is written.
FindOutcome FindInList(FileSystem& files, const FileList& list, const EditTask& task, FindSink& sink,
                       std::size_t jobs, std::atomic<bool>& stop);

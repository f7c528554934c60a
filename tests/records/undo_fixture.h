#pragma once

// A real tree, a run over it that keeps a record, and what undo made of its files.

#include "platform/piece_reader.h"
#include "run/run_driver.h"
#include "records/run_record.h"
#include "records/run_undo.h"
#include "tests/fakes/recording_sink.h"
#include "tests/run/review_fixture.h"

#include <string>
#include <vector>

namespace review_test {

class UndoFixture : public TreeFixture {
protected:
    std::string runs() const { return (root / "Runs").string() + "/"; }

    // Runs the task over the paths with a record kept; answers the record's path.
    std::string runRecorded(const std::vector<std::string>& paths, std::size_t jobs = 1)
    {
        FileList list;
        for (const std::string& path : paths)
            list.AddFile(path);
        RecordingSink sink;
        RunRecordFolder recorder(files, runs());
        RunDriver driver(files, sink, [] { return std::string("12/14/2026"); });
        driver.setJobs(jobs);
        driver.setRecorder(&recorder);
        EXPECT_FALSE(driver.run(list, task).refused);
        return recorder.recordPath();
    }

    static std::vector<std::string> Lines(const std::vector<UndoItem>& items)
    {
        std::vector<std::string> lines;
        for (const UndoItem& item : items)
            lines.push_back(std::string(UndoActionText(item.action)) + " " + item.path +
                            (item.reason.empty() ? "" : ": " + item.reason));
        return lines;
    }

    LocalPieceReader reader;
    UndoAccess access{files, reader};
};

}  // namespace review_test

#pragma once

#include "core/edit_task.h"
#include "platform/file_system.h"
#include "run/name_turns.h"
#include "run/reports_in_list_order.h"
#include "run/row_board_lock.h"
#include "run/row_job.h"
#include "run/run_hold.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Hands a parallel run's rows to its workers. A worker takes a folder's stretch of rows at a
// time, so that workers rarely create and rename in one folder at once, which the file system
// makes them take turns at; once every row is taken, the worker with most rows left hands on
// half of them, so that the workers end together. Rows that name one file (through a link,
// say) start in list order, each once the one before it is done, so that it reads what that
// row wrote; rows that name results or backups are entered into turns, with their families.
class RowSchedule {
public:
    // Whether rows that name one file wait for one another: a run's do, as each reads what
    // the row before wrote; a find's need not, as it writes nothing.
    enum class SameFileRows { InListOrder, Independent };
    struct Limits {
        std::size_t mostTakenAtOnce = 1024;  // rows of one folder a worker takes at once
        std::size_t identifyAtOnce = 64;     // rows one thread identifies before workers may start them
        SameFileRows sameFileRows = SameFileRows::InListOrder;
    };

    RowSchedule(const FileSystem& files, const SaveSettings& save, const std::vector<std::string>& paths,
                std::size_t jobs, Limits limits, NameTurns* turns, ReportsInListOrder& reports,
                RowBoardLock& board, std::atomic<bool>& stop, RunHold& hold);

    // The worker's next row, or none once every row is taken or the run stops. A row starts
    // once the run is not held, no earlier row's question is open and the row before it that
    // names the same file is done.
    std::optional<std::size_t> takeRow(std::size_t worker);
    // Finds which rows name one file, a block of rows at a time, ahead of the workers; the
    // workers take blocks too while they wait for their rows to be identified.
    void identifyRows();
    // Hands the row's outcome to the reports; a later row naming the same file may start.
    void finish(std::size_t row, RowOutcome outcome);
    // A worker leaves: the run may be over.
    void leave();

private:
    // Rows a worker has taken and not yet started.
    struct TakenRows {
        std::size_t next = 0;
        std::size_t end = 0;
    };
    // A file is the same through every name it has: its device and inode.
    using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;
    struct FileIdentityHash {
        std::size_t operator()(const FileIdentity& identity) const;
    };
    // A block of rows as one thread identified them, until the rows before it are entered.
    struct IdentifiedBlock {
        std::vector<std::optional<FileIdentity>> identities;
        std::vector<std::uint64_t> families;  // of the rows' output names, when they take turns
    };

    bool mayStart(std::size_t row, const BoardHeld& held) const;
    bool takeStretch(TakenRows& taken);
    bool identifyNextBlock(BoardHeld& lock);
    IdentifiedBlock identifyBlock(std::size_t first, std::size_t end) const;
    void enterIdentified();

    const FileSystem& files_;
    const SaveSettings& save_;
    const std::vector<std::string>& paths_;
    const Limits limits_;
    NameTurns* const turns_;
    ReportsInListOrder& reports_;
    RowBoardLock& board_;
    std::vector<TakenRows> taken_;  // each worker's rows taken and not yet started
    std::size_t next_ = 0;          // the first row no worker has taken
    std::vector<bool> done_;
    std::vector<std::optional<std::size_t>> sameFileBefore_;  // the last row before naming the same file
    std::vector<bool> awaited_;                                // a later row names the same file
    std::size_t identified_ = 0;                               // rows whose sameFileBefore_ is known
    std::size_t nextToIdentify_ = 0;                           // the first row of the next block to claim
    std::map<std::size_t, IdentifiedBlock> identifiedBlocks_;  // by first row, not yet entered
    std::unordered_map<FileIdentity, std::size_t, FileIdentityHash> lastRowOf_;  // the last row entered naming each file
    std::atomic<bool>& stop_;
    RunHold& hold_;
};

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// How the rows of a run on several threads name their results or backups so that every
// name is the one a run of one file after another gives. A row waits only for the earlier
// rows of its family (rows whose outputs may take one name, OutputNameFamily), and for
// every earlier row before it looks at a name too long for families to tell apart.
class NameTurns {
public:
    enum class Pass {
        Named,     // a row's turn passes once it has named its outputs: names never repeat
        Finished,  // once it is done: results of one name replace one another in list order
    };
    NameTurns(std::size_t rows, Pass pass, const std::atomic<bool>& stop);

    // Enters the next row of the list, in list order, with its family's hash.
    void enter(std::size_t row, std::uint64_t family);

    // Wait until every earlier row of the row's family, or every earlier row at all, has
    // passed; false once the run stops, as the rows waited for may then never come.
    bool waitForFamily(std::size_t row);
    bool waitForEveryRow(std::size_t row);

    // A name the row will write, so that later rows look at it after the row is done.
    void reserve(std::size_t row, const std::string& path);
    // The row that reserved the name, if one did.
    std::optional<std::size_t> reservedBy(const std::string& path);
    // Waits until the row is done; false once the run stops.
    bool waitUntilFinished(std::size_t row);

    // The row has named its outputs, or will name none; then the row is done.
    void named(std::size_t row);
    void finished(std::size_t row);

private:
    static constexpr std::size_t kNoRow = SIZE_MAX;

    void pass(std::size_t row);
    template <typename Ready>
    bool waitUntil(std::unique_lock<std::mutex>& lock, Ready ready);

    const Pass pass_;
    const std::atomic<bool>& stop_;
    std::mutex mutex_;
    std::condition_variable turns_;
    std::size_t waiting_ = 0;
    std::unordered_map<std::uint64_t, std::size_t> lastOfFamily_;
    std::vector<std::size_t> familyBefore_, familyAfter_;  // the row's neighbours in its family
    std::vector<bool> passed_;
    std::vector<bool> passedWithFamily_;  // the row and every earlier row of its family passed
    std::vector<bool> named_, finished_;
    std::size_t everyRowNamedBefore_ = 0;  // every row before it has named its outputs
    std::unordered_map<std::string, std::size_t> reserved_;  // by the row that will write it
};

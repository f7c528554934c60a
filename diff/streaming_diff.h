#pragma once

#include "diff/spool.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How much of each side a streaming diff looks at together, at most.
struct DiffWindow {
    std::size_t lines = 4096;
    std::size_t bytes = std::size_t(16) << 20;  // of new lines held, beyond at least one
};

// The unified diff of a file whose old bytes lie in memory (a mapped file) and whose
// new bytes arrive in pieces as they are made. Lines are matched a window at a time,
// so memory holds at most a window of new lines whatever the file's size; a file
// that fits one window gets exactly the diff UnifiedDiff gives. `patch -p0` applies
// either byte for byte.
class StreamingUnifiedDiff {
public:
    // passed, when given, learns of every stretch of the old bytes the diff is done with.
    // Without out, the diff only counts its changes.
    StreamingUnifiedDiff(const std::string& path, std::string_view before, Spool* out, DiffWindow window = {},
                         std::function<void(std::string_view)> passed = nullptr);
    ~StreamingUnifiedDiff();
    void add(std::string_view after);
    void finish();
    // How many separate stretches of lines differ.
    std::size_t changes() const { return changes_; }
    // The new bytes held now: the window's lines and a line not yet whole.
    std::size_t newBytesHeld() const { return after_.size() - afterAt_; }

private:
    class Hunk;
    // Matches what the new lines held so far allow; final once every new byte is in.
    void pump(bool final);
    bool matchWindow(bool final);
    bool ShortChange(const std::vector<std::string_view>& oldLines, const std::vector<std::string_view>& newLines);
    std::size_t newLinesHeld() const { return afterEnds_.size(); }
    std::string_view newLine(std::size_t i) const;
    std::string_view oldLineAt(std::size_t at) const;
    std::size_t heldLineBytes() const;
    bool windowLines(std::size_t count, std::vector<std::string_view>& oldLines,
                     std::vector<std::string_view>& newLines) const;
    void equal();
    void removed();
    void added();
    void dropNewLine();
    void letGo();

    std::string header_;
    std::string_view before_;
    std::size_t beforeAt_ = 0;  // where the next old line starts
    std::string after_;         // new bytes from the next new line on
    std::size_t afterAt_ = 0;
    std::deque<std::size_t> afterEnds_;  // ends of the whole new lines held, in after_
    std::size_t scanned_ = 0;            // after_ up to here has no line end beyond afterEnds_
    DiffWindow window_;
    std::size_t tryLines_;
    std::function<void(std::string_view)> passed_;
    std::size_t passedTo_ = 0;
    std::size_t changes_ = 0;
    bool changing_ = false;
    std::unique_ptr<Hunk> hunk_;
};

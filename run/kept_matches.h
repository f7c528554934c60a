#pragma once

#include "core/match_excerpt.h"
#include "run/find_rows.h"

#include <cstddef>
#include <string>
#include <vector>

// A match as a list of matches shows it: its file, its place and the part of its line around it.
struct KeptMatch {
    std::size_t file = 0;    // its file's place in files()
    std::size_t line = 0;    // from 1
    std::size_t column = 0;  // from 1, in bytes of the line's UTF-8 form
    std::string excerpt;     // the line, or the part of a long one around the match
    ByteSpan inExcerpt;      // the match within excerpt
    bool cutBefore = false;
    bool cutAfter = false;
};

// A file a find has told, with its count.
struct SearchedFile {
    std::size_t row = 0;  // its place in the list
    std::string path;
    FileFound found;
};

// Keeps what a find tells for a front end that lists it: every file with its count, and the
// matches up to a limit; beyond it they are counted, not kept, so that a file of a million
// matches or a line of 50 MiB holds bounded memory.
class KeptMatches final : public FindSink {
public:
    static constexpr std::size_t kMostKept = 100000;
    static constexpr std::size_t kExcerptBytes = 240;

    explicit KeptMatches(std::size_t mostKept = kMostKept, std::size_t excerptBytes = kExcerptBytes)
        : mostKept_(mostKept), excerptBytes_(excerptBytes)
    {
    }

    void lineFound(const std::string& path, const FoundLine& line) override;
    void fileSearched(std::size_t row, const std::string& path, const FileFound& found) override;

    const std::vector<KeptMatch>& matches() const { return matches_; }
    const std::vector<SearchedFile>& files() const { return files_; }
    // Matches found beyond the limit, counted only.
    std::size_t notKept() const { return notKept_; }
    std::size_t total() const { return matches_.size() + notKept_; }
    // The list rows of the files searched with matches (or, with false, searched without any),
    // for narrowing the list to them.
    std::vector<std::size_t> rowsWithMatches(bool withMatches) const;

private:
    std::size_t mostKept_;
    std::size_t excerptBytes_;
    std::vector<KeptMatch> matches_;
    std::vector<SearchedFile> files_;
    std::size_t notKept_ = 0;
};

#pragma once

#include "cli/find_form.h"
#include "run/find_rows.h"

#include <cstddef>
#include <ostream>
#include <string>

// Prints a find's matches on out, and the files it could not search on errors.
class FindPrinter final : public FindSink {
public:
    // A longer line is printed as this much around each match, "…" where it is cut, so that a
    // line of megabytes with many matches prints in proportion to its matches.
    static constexpr std::size_t kWholeLineBytes = 4096;

    // coloured: the path, the line number and the match in a terminal's colours.
    FindPrinter(std::ostream& out, std::ostream& errors, FindForm form, bool coloured)
        : out_(out), errors_(errors), form_(form), coloured_(coloured)
    {
    }

    void lineFound(const std::string& path, const FoundLine& line) override;
    void fileSearched(std::size_t row, const std::string& path, const FileFound& found) override;

private:
    void printLines(const std::string& path, const FoundLine& line);
    void printJson(const std::string& path, const FoundLine& line);

    std::ostream& out_;
    std::ostream& errors_;
    FindForm form_;
    bool coloured_;
    std::string text_;  // the text being printed, reused
};

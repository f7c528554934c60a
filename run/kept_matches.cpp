#include "run/kept_matches.h"

void KeptMatches::lineFound(const std::string&, const FoundLine& line)
{
    for (const ByteSpan& match : line.matches) {
        if (matches_.size() >= mostKept_) {
            ++notKept_;
            continue;
        }
        const MatchExcerpt excerpt = ExcerptAround(line.text, match, excerptBytes_);
        // A file's lines come before it is told, so they are the next file's.
        matches_.push_back({files_.size(), line.number, match.begin + 1, std::string(excerpt.text), excerpt.match,
                            excerpt.cutBefore, excerpt.cutAfter});
    }
}

void KeptMatches::fileSearched(std::size_t row, const std::string& path, const FileFound& found)
{
    files_.push_back({row, path, found});
}

std::vector<std::size_t> KeptMatches::rowsWithMatches(bool withMatches) const
{
    std::vector<std::size_t> rows;
    for (const SearchedFile& file : files_)
        if (file.found.kind == FileFound::Kind::Searched && (file.found.matches > 0) == withMatches)
            rows.push_back(file.row);
    return rows;
}

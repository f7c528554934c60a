#pragma once

#include "core/gap_vector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What ends a line in the file it came from.
enum class LineBreak : std::uint8_t { LF, CRLF, CR };

// The document being edited: lines without terminators, plus whether the text
// ended with a line break. Edits near the last edited index cost O(1) amortised.
//
// A loaded document's lines point into one block of text; a line set to a text
// no longer than its place is rewritten in place, a longer one gets a place in
// the buffer's own blocks. A view of a line stays valid until that line is set.
//
// Each line keeps the break that followed it in its file (the last line's is used
// only when EndsWithBreak); a line an edit creates takes the break of the line it
// was made from. A line no edit has touched remembers where its bytes lie in the
// file it was read from, so a save can copy them unchanged.
class LineBuffer {
public:
    static constexpr std::size_t kNoSource = SIZE_MAX;

    // Where one line's text lies, and how much room it has there.
    struct Line {
        char16_t* data = nullptr;
        std::size_t size = 0;
        std::size_t source = kNoSource;  // byte offset in the file read, while untouched
        std::uint32_t room = 0;
        LineBreak lineBreak = LineBreak::LF;
    };

    LineBuffer() = default;
    LineBuffer(const std::vector<std::u16string>& lines, bool endsWithBreak);
    // Lines that lie in text, which the buffer keeps alive.
    // newLineBreak is the break of lines made where no line stands beside them.
    LineBuffer(std::shared_ptr<char16_t[]> text, std::vector<Line> lines, bool endsWithBreak,
               LineBreak newLineBreak = LineBreak::LF);
    // Copies would share text that setLine rewrites in place.
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    LineBuffer(LineBuffer&&) = default;
    LineBuffer& operator=(LineBuffer&&) = default;

    std::size_t count() const { return lines_.size(); }
    std::u16string_view line(std::size_t i) const { return {lines_[i].data, lines_[i].size}; }
    bool EndsWithBreak() const { return endsWithBreak_; }
    LineBreak lineBreak(std::size_t i) const { return lines_[i].lineBreak; }
    // The byte offset of a line no edit has touched in the file it was read from.
    std::optional<std::size_t> sourceOf(std::size_t i) const
    {
        return lines_[i].source == kNoSource ? std::nullopt : std::optional<std::size_t>(lines_[i].source);
    }

    void setLine(std::size_t i, std::u16string_view text);
    // The following lines move up; removing the last line of several sets EndsWithBreak.
    void removeLine(std::size_t i);
    // i equal to count() appends; i greater than count() inserts nothing. The new
    // line takes the break of the line before it, else of the line after it.
    void insertLine(std::size_t i, std::u16string_view text);
    void insertLine(std::size_t i, std::u16string_view text, LineBreak lineBreak);
    void clear();

    std::vector<std::u16string> lines() const;

private:
    Line place(std::u16string_view text, LineBreak lineBreak);

    GapVector<Line> lines_;
    std::vector<std::shared_ptr<char16_t[]>> blocks_;  // every block a line may lie in
    char16_t* blockNext_ = nullptr;                    // the free end of the last block
    std::size_t blockFree_ = 0;                        // units left there
    bool endsWithBreak_ = false;
    LineBreak newLineBreak_ = LineBreak::LF;
};

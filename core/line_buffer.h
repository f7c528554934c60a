#pragma once

#include "core/gap_vector.h"
#include "core/line_break.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An edited line of at least this many bytes, given whole, is kept in its own string
// instead of copied into the buffer's blocks: a line of any length is held once.
inline constexpr std::size_t kKeptLineBytes = 1 << 19;

// Lets the pages of a part of a file's bytes leave the process's memory; they are
// read again from the file when touched.
using ForgetPages = void (*)(const char* begin, std::size_t size);
// Parts are let go together once they reach this many bytes: each time pages go, every
// core the process ran on is told to forget them, which costs far more than a page.
inline constexpr std::size_t kForgetBatchBytes = 1 << 20;

// How a buffer that keeps a file's own bytes turns a line into UTF-16 and back.
struct LineCodec {
    // Decodes bytes into out, which has room for bytes.size() units; answers the units written.
    std::size_t (*decodeInto)(char16_t* out, std::string_view bytes) = nullptr;
    void (*encodeAppend)(std::string& out, std::u16string_view text) = nullptr;
    // UTF-8: the encoding of a valid text is found in the bytes exactly where the text is
    // found in the decoded line, so a literal edit may work on the bytes themselves.
    bool selfSynchronizing = false;
};

// Literal replacements a walk made in lines it let go unsplit (see releaseReplacedUpTo):
// a save writes the file's bytes [from, to) with replacement in place of the findSize bytes
// at each place.
struct ReleasedReplacements {
    std::size_t from = 0, to = 0;
    std::vector<std::size_t> at;  // ascending, without overlap, each inside a line
    std::size_t findSize = 0;
    std::string_view replacement;
    // The runs of neighbouring lines with a place in them, and whether the first and the last
    // line of the stretch are among them: a save counts each run as one stretch edited.
    std::size_t changedRuns = 0;
    bool firstLineChanged = false;
    bool lastLineChanged = false;
};

// The document being edited: lines without terminators, plus whether the text
// ended with a line break. Edits near the last edited index cost O(1) amortised.
//
// A buffer holds its lines in one of two forms:
// - as UTF-16 (UTF-16 files, texts built in memory): a line set to a text no longer
//   than its place is rewritten in place, a longer one gets a place in the buffer's
//   own blocks;
// - as the bytes of an 8-bit file (UTF-8, the code page): untouched lines are spans
//   of the bytes read, edited lines are kept encoded, and a line is decoded only when
//   it is looked at. The file's bytes are never copied, so a big file costs its own
//   pages plus the edited text.
// A view of a line stays valid until that line is set or until releaseViews().
//
// Each line keeps the break that followed it in its file (the last line's is used
// only when EndsWithBreak); a line an edit creates takes the break of the line it
// was made from. A line no edit has touched remembers where its bytes lie in the
// file it was read from, so a save can copy them unchanged.
class LineBuffer {
public:
    // Where one line's text lies, and how much room it has there.
    struct Line {
        const void* text = nullptr;  // UTF-16 units, or the line's bytes in a byte buffer
        std::size_t size = 0;        // in units, or in bytes
        std::uint32_t room = 0;      // units or bytes that may be rewritten in place at text
        LineBreak lineBreak = LineBreak::LF;
        bool untouched = false;      // text still lies where the file's bytes put it
    };

    LineBuffer() = default;
    LineBuffer(const std::vector<std::u16string>& lines, bool endsWithBreak);
    // UTF-16 lines that lie in text, which the buffer keeps alive; an untouched line
    // came from byte sourceOffset + 2 * (its place in text) of its file.
    // newLineBreak is the break of lines made where no line stands beside them.
    static LineBuffer Wide(std::shared_ptr<char16_t[]> text, std::vector<Line> lines, bool endsWithBreak,
                           LineBreak newLineBreak, std::size_t sourceOffset);
    // The lines of an 8-bit file's bytes (bytesSize of them, the text from textStart on),
    // which the buffer keeps alive. Lines are split off the text as they are reached.
    // forgetPages, when given, lets pages of the bytes leave memory (see forgetSource).
    static LineBuffer Bytes(std::shared_ptr<const char[]> bytes, std::size_t bytesSize, std::size_t textStart,
                            LineCodec codec, ForgetPages forgetPages = nullptr,
                            std::size_t forgetBatchBytes = kForgetBatchBytes);
    // Copies would share text that setLine rewrites in place.
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    LineBuffer(LineBuffer&&) = default;
    LineBuffer& operator=(LineBuffer&&) = default;

    // The number of lines; for a byte buffer, the first call counts the lines not yet split.
    std::size_t count() const;
    bool empty() const { return !hasLine(0); }
    // Whether line i exists (a released line does); splits no further than to it.
    bool hasLine(std::size_t i) const
    {
        if (i < released_ || i - released_ < lines_.size())
            return true;
        splitUpTo(i + 1);
        return i - released_ < lines_.size();
    }
    std::u16string_view line(std::size_t i) const
    {
        const Line& line = at(i);
        if (!keepsBytes())
            return {static_cast<const char16_t*>(line.text), line.size};
        return decoded(line);
    }
    bool EndsWithBreak() const { return endsWithBreak_; }
    LineBreak lineBreak(std::size_t i) const { return at(i).lineBreak; }
    // The byte offset of a line no edit has touched in the file it was read from.
    std::optional<std::size_t> sourceOf(std::size_t i) const
    {
        const Line& line = at(i);
        if (!line.untouched)
            return std::nullopt;
        return sourceOffset_ + static_cast<std::size_t>(static_cast<const char*>(line.text) - sourceOrigin_);
    }

    // Whether the lines are kept as a file's bytes (the second form above).
    bool keepsBytes() const { return codec_.decodeInto != nullptr; }
    // In a byte buffer: a line's bytes in its file's encoding, without its break.
    std::string_view lineBytes(std::size_t i) const
    {
        const Line& line = at(i);
        return {static_cast<const char*>(line.text), line.size};
    }
    // In a byte buffer whose file's pages can be let go: tells that the part of the file's
    // bytes is not read again soon (a long line's bytes behind its edit, say). Bytes
    // outside the file's, such as an edited line's, are never let go. Parts told in the
    // order of the file go together, with the bytes between them, a batch at a time.
    void forgetSource(std::string_view part) const
    {
        const auto at = reinterpret_cast<std::uintptr_t>(part.data());
        const auto origin = reinterpret_cast<std::uintptr_t>(sourceOrigin_);
        if (forgetPages_ != nullptr && at >= origin && part.size() <= sourceSize_ && at - origin <= sourceSize_ - part.size())
            forgetLater(static_cast<std::size_t>(at - origin), static_cast<std::size_t>(at - origin) + part.size());
    }
    // In a byte buffer: every byte of the file its lines were read from, and a text in its encoding.
    std::string_view sourceBytes() const { return {sourceOrigin_, sourceSize_}; }
    std::string encode(std::u16string_view text) const;
    // Whether literal finds of valid text may be matched and replaced in lineBytes.
    bool editsBytes() const { return keepsBytes() && codec_.selfSynchronizing; }
    // In a byte buffer: sets a line to bytes in the file's encoding. A long line's
    // bytes given whole are kept as they are, instead of copied.
    void setLineBytes(std::size_t i, std::string_view bytes);
    void setLineBytes(std::size_t i, std::string&& bytes);
    // Whether every unit of a line is a space or a control character (U+0020 or below).
    bool blank(std::size_t i) const;
    // Ends every view of a line of a byte buffer that is not kept in the buffer's own blocks.
    void releaseViews() const;

    void setLine(std::size_t i, std::u16string_view text);
    // The same; a long text of a UTF-16 buffer is kept in the string given, instead of copied.
    void setLine(std::size_t i, std::u16string&& text);
    void setLine(std::size_t i, const char16_t* text) { setLine(i, std::u16string_view(text)); }
    // The following lines move up; removing the last line of several sets EndsWithBreak.
    void removeLine(std::size_t i);
    // i equal to count() appends; i greater than count() inserts nothing. The new
    // line takes the break of the line before it, else of the line after it.
    void insertLine(std::size_t i, std::u16string_view text);
    void insertLine(std::size_t i, std::u16string_view text, LineBreak lineBreak);
    void clear();

    std::vector<std::u16string> lines() const;

    // Lines before n have been written out, or need not be, and are never read again: the
    // buffer forgets them, and the room their edited text took is used for new text.
    // Their indexes stay.
    void releaseBefore(std::size_t n);
    // The lines released so far.
    std::size_t released() const { return released_; }
    // The last lines released, from firstLine on, while each is untouched and follows the one
    // before it in the file: their bytes, breaks included, are [from, to) of the file's, so a
    // save can write them as they lie.
    struct UntouchedStretch {
        std::size_t firstLine = 0;
        std::size_t from = 0;
        std::size_t to = 0;
    };
    const std::optional<UntouchedStretch>& releasedUntouched() const { return releasedUntouched_; }
    // Where the released lines end in the file's bytes, break included, while every one
    // of them is untouched: a save can then write them as the file's own bytes.
    std::optional<std::size_t> releasedUntouchedEnd() const
    {
        if (!releasedUntouched_ || releasedUntouched_->firstLine != 0)
            return std::nullopt;
        return releasedUntouched_->to;
    }

    // In a byte buffer: where line i starts in the file's bytes while it and the lines after
    // it are still the file's own, untouched and in their places, so that they may be let go
    // in bulk. Splits no line.
    std::optional<std::size_t> untouchedFrom(std::size_t i) const;
    // The same, with every line before i released: lets go unsplit the lines from i on that
    // end at end (the start of a line, or the end of the bytes, at or after untouchedFrom(i)),
    // counting them; their bytes join releasedUntouched(). Answers how many were let go.
    std::size_t releaseUntouchedUpTo(std::size_t i, std::size_t end);
    // The same for lines a walk changed in place by replacements, which lie in [from, to):
    // they stand for those lines until the next release.
    std::size_t releaseReplacedUpTo(std::size_t i, ReleasedReplacements replacements);
    // The replacements in the lines last released, when the walk made them that way: the
    // released untouched stretch's bytes [from, to) are written with them.
    const std::optional<ReleasedReplacements>& releasedReplacements() const { return releasedReplacements_; }

private:
    const Line& at(std::size_t i) const
    {
        assert(i >= released_);
        if (i - released_ >= lines_.size())
            splitUpTo(i + 1);
        assert(i - released_ < lines_.size());
        return lines_[i - released_];
    }
    Line& at(std::size_t i) { return const_cast<Line&>(std::as_const(*this).at(i)); }
    // Sets line i to a long text kept in its own string instead of copied.
    template <typename Text>
    void keepWhole(std::size_t i, Text&& text, std::vector<std::unique_ptr<Text>>& kept);
    // Keeps releasedUntouched_ as line is released.
    void noteReleased(const Line& line);
    // Splits lines off the unsplit text until the buffer holds lines before n.
    void splitUpTo(std::size_t n) const;
    // Adds [from, to) of the file's bytes to the batch to let go.
    void forgetLater(std::size_t from, std::size_t to) const;
    std::u16string_view decoded(const Line& line) const;
    Line place(std::u16string_view text, LineBreak lineBreak);
    // Room for size bytes or units in the buffer's own blocks.
    void* allocate(std::size_t bytes);

    // The lines split so far, from released_ on; splitting fills it as the walk goes.
    mutable GapVector<Line> lines_;
    mutable std::size_t unsplitFrom_ = 0;  // where the text not yet split into lines starts
    mutable std::optional<std::size_t> unsplitLines_;  // the lines it holds, once counted
    std::shared_ptr<const void> source_;         // the text the loaded lines lie in
    std::vector<std::unique_ptr<char[]>> blocks_;  // the blocks edited lines lie in
    std::vector<std::unique_ptr<std::string>> keptTexts_;  // long edited lines, each in its own string
    std::vector<std::unique_ptr<std::u16string>> keptUnits_;  // the same in a UTF-16 buffer
    char* blockNext_ = nullptr;                  // the free end of the last block
    std::size_t blockFree_ = 0;                  // bytes left there
    std::size_t lastBlockBytes_ = 0;             // the size the last block was given
    std::size_t released_ = 0;                   // lines before it were released
    LineBreak lastReleasedBreak_ = LineBreak::LF;  // the break of the last line released
    std::optional<UntouchedStretch> releasedUntouched_;  // see releasedUntouched()
    std::optional<ReleasedReplacements> releasedReplacements_;  // see releasedReplacements()
    std::size_t editedLines_ = 0;                // lines from released_ on whose text an edit wrote
    bool endsWithBreak_ = false;
    LineBreak newLineBreak_ = LineBreak::LF;
    const char* sourceOrigin_ = nullptr;  // where untouched lines' bytes are measured from
    std::size_t sourceSize_ = 0;
    std::size_t sourceOffset_ = 0;  // the file offset of sourceOrigin_
    LineCodec codec_;
    ForgetPages forgetPages_ = nullptr;
    std::size_t forgetBatchBytes_ = kForgetBatchBytes;
    mutable std::size_t forgetFrom_ = 0, forgetTo_ = 0;  // the batch not yet let go
    std::string encoded_;  // a byte buffer's last encoded text, reused

    // Decoded lines of a byte buffer, until releaseViews.
    struct Scratch {
        std::vector<std::unique_ptr<char16_t[]>> blocks;
        std::vector<std::size_t> sizes;
        std::size_t used = 0;  // units taken from the last block
    };
    mutable std::unique_ptr<Scratch> scratch_;
};

// For a rewrite of bytes that may be the file's own: lets each stretch read go from
// memory, so that a long line's rewrite holds about one copy of it, not two.
class LetReadBytesGo {
public:
    LetReadBytesGo(const LineBuffer& buffer, std::string_view text) : buffer_(buffer), text_(text) {}
    void operator()(std::size_t readUpTo)
    {
        buffer_.forgetSource(text_.substr(forgotten_, readUpTo - forgotten_));
        forgotten_ = readUpTo;
    }

private:
    const LineBuffer& buffer_;
    std::string_view text_;
    std::size_t forgotten_ = 0;
};

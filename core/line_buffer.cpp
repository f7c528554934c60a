#include "core/line_buffer.h"

#include "core/line_split.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

// New lines go into blocks that double from the first size up to the last, so a
// short document never takes a large block.
constexpr std::size_t kFirstBlockBytes = 1 << 9;
constexpr std::size_t kBlockBytes = 1 << 19;
// Decoded lines go into blocks of this many units, reused after releaseViews.
constexpr std::size_t kScratchUnits = 1 << 15;

// Room beyond 32 bits is never needed to rewrite a line in place; less is only less reuse.
std::uint32_t RoomFor(std::size_t units) { return static_cast<std::uint32_t>(std::min<std::size_t>(units, UINT32_MAX)); }

}  // namespace

LineBuffer::LineBuffer(const std::vector<std::u16string>& lines, bool endsWithBreak)
    : endsWithBreak_(endsWithBreak && !lines.empty())
{
    std::vector<Line> placed;
    placed.reserve(lines.size());
    for (const std::u16string& text : lines)
        placed.push_back(place(text, LineBreak::LF));
    // These lines lie in the buffer's own blocks, so they count as edited and hold back the reuse
    // of the blocks until they are released or removed.
    editedLines_ = placed.size();
    lines_.assign(std::move(placed));
}

LineBuffer LineBuffer::Wide(std::shared_ptr<char16_t[]> text, std::vector<Line> lines, bool endsWithBreak,
                            LineBreak newLineBreak, std::size_t sourceOffset)
{
    LineBuffer buffer;
    buffer.endsWithBreak_ = endsWithBreak && !lines.empty();
    buffer.newLineBreak_ = newLineBreak;
    // Taken before text is moved into source_, which leaves the pointer null.
    buffer.sourceOrigin_ = reinterpret_cast<const char*>(text.get());
    buffer.sourceOffset_ = sourceOffset;
    buffer.source_ = std::move(text);
    buffer.lines_.assign(std::move(lines));
    return buffer;
}

LineBuffer LineBuffer::Bytes(std::shared_ptr<const char[]> bytes, std::size_t bytesSize, std::size_t textStart,
                             LineCodec codec, ForgetPages forgetPages, std::size_t forgetBatchBytes)
{
    assert(codec.decodeInto != nullptr && codec.encodeAppend != nullptr);
    LineBuffer buffer;
    const std::string_view text(bytes.get() + textStart, bytesSize - textStart);
    buffer.unsplitFrom_ = textStart;
    buffer.endsWithBreak_ = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    // Lines made where no line stands beside them, and a last line without one, take the first break.
    if (const char* first = NextBreakByte(text.data(), text.data() + text.size()); first != text.data() + text.size()) {
        std::size_t length = 0;
        buffer.newLineBreak_ = BreakAt(text.substr(static_cast<std::size_t>(first - text.data())), length);
    }
    buffer.sourceOrigin_ = bytes.get();
    buffer.sourceSize_ = bytesSize;
    buffer.codec_ = codec;
    buffer.forgetPages_ = forgetPages;
    buffer.forgetBatchBytes_ = forgetBatchBytes;
    buffer.source_ = std::move(bytes);
    return buffer;
}

std::size_t LineBuffer::count() const
{
    if (!unsplitLines_)
        unsplitLines_ = CountLines({sourceOrigin_ + unsplitFrom_, sourceSize_ - unsplitFrom_});
    return released_ + lines_.size() + *unsplitLines_;
}

void LineBuffer::forgetLater(std::size_t from, std::size_t to) const
{
    // A part before the batch (the walk went back) ends it: what lies between is not passed.
    if (forgetTo_ > forgetFrom_ && from < forgetFrom_) {
        forgetPages_(sourceOrigin_ + forgetFrom_, forgetTo_ - forgetFrom_);
        forgetTo_ = forgetFrom_;
    }
    if (forgetTo_ == forgetFrom_) {
        forgetFrom_ = from;
        forgetTo_ = to;
    }
    forgetTo_ = std::max(forgetTo_, to);
    if (forgetTo_ - forgetFrom_ >= forgetBatchBytes_) {
        forgetPages_(sourceOrigin_ + forgetFrom_, forgetTo_ - forgetFrom_);
        forgetFrom_ = forgetTo_;
    }
}

void LineBuffer::splitUpTo(std::size_t n) const
{
    const char* const end = sourceOrigin_ + sourceSize_;
    while (released_ + lines_.size() < n && unsplitFrom_ < sourceSize_) {
        const char* start = sourceOrigin_ + unsplitFrom_;
        const char* lineEnd = NextBreakByte(start, end);
        std::size_t breakLength = 0;
        const LineBreak lineBreak =
            lineEnd != end ? BreakAt({lineEnd, static_cast<std::size_t>(end - lineEnd)}, breakLength) : newLineBreak_;
        Line& line = lines_.append();
        line.text = start;
        line.size = static_cast<std::size_t>(lineEnd - start);
        line.room = 0;
        line.lineBreak = lineBreak;
        line.untouched = true;
        unsplitFrom_ = static_cast<std::size_t>(lineEnd - sourceOrigin_) + breakLength;
        if (unsplitLines_)
            --*unsplitLines_;
    }
}

std::u16string_view LineBuffer::decoded(const Line& line) const
{
    if (line.size == 0)
        return {};
    if (!scratch_)
        scratch_ = std::make_unique<Scratch>();
    Scratch& scratch = *scratch_;
    // Decoding writes at most one unit per byte, so line.size units are enough. When they don't
    // fit, a new block is added and the old ones stay where they are, which keeps earlier views
    // valid. A line of 40000 bytes gets a block of 40000 units.
    if (scratch.blocks.empty() || scratch.sizes.back() - scratch.used < line.size) {
        const std::size_t units = std::max(kScratchUnits, line.size);
        scratch.blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(units));
        scratch.sizes.push_back(units);
        scratch.used = 0;
    }
    char16_t* out = scratch.blocks.back().get() + scratch.used;
    const std::size_t units = codec_.decodeInto(out, {static_cast<const char*>(line.text), line.size});
    scratch.used += units;
    return {out, units};
}

void LineBuffer::releaseViews() const
{
    if (!scratch_ || scratch_->blocks.empty())
        return;
    // The first block is kept: memory used before costs less than fresh memory.
    scratch_->blocks.resize(1);
    scratch_->sizes.resize(1);
    scratch_->used = 0;
}

std::string LineBuffer::encode(std::u16string_view text) const
{
    std::string bytes;
    if (keepsBytes())
        codec_.encodeAppend(bytes, text);
    return bytes;
}

void* LineBuffer::allocate(std::size_t bytes)
{
    static char nothing;
    if (bytes == 0)
        return &nothing;  // never written: its room is none
    if (bytes > blockFree_) {
        // Regular sizes run 512, 1024, 2048 and so on up to 524288. A larger request gets a block
        // of just its size without changing this series: a first request of 5000 bytes is followed
        // by a block of 1024.
        lastBlockBytes_ = std::min(kBlockBytes, std::max(kFirstBlockBytes, 2 * lastBlockBytes_));
        const std::size_t size = std::max(lastBlockBytes_, bytes);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        blockNext_ = blocks_.back().get();
        blockFree_ = size;
    }
    void* data = blockNext_;
    blockNext_ += bytes;
    blockFree_ -= bytes;
    return data;
}

LineBuffer::Line LineBuffer::place(std::u16string_view text, LineBreak lineBreak)
{
    if (keepsBytes()) {
        encoded_.clear();
        codec_.encodeAppend(encoded_, text);
        void* data = allocate(encoded_.size());
        std::copy(encoded_.begin(), encoded_.end(), static_cast<char*>(data));
        return {data, encoded_.size(), RoomFor(encoded_.size()), lineBreak, false};
    }
    // Every request of a UTF-16 buffer is an even number of bytes, so the next free place stays
    // aligned for char16_t.
    void* data = allocate(text.size() * sizeof(char16_t));
    std::copy(text.begin(), text.end(), static_cast<char16_t*>(data));
    return {data, text.size(), RoomFor(text.size()), lineBreak, false};
}

bool LineBuffer::blank(std::size_t i) const
{
    // Every code page keeps the bytes up to 0x20 for those characters alone.
    const auto isBlank = [](auto unit) { return static_cast<std::uint32_t>(unit) <= 0x20; };
    // The bytes are tested without decoding the line. An empty line counts as blank in both forms.
    if (keepsBytes()) {
        const std::string_view bytes = lineBytes(i);
        return std::all_of(bytes.begin(), bytes.end(), [&](char byte) { return isBlank(static_cast<unsigned char>(byte)); });
    }
    const std::u16string_view text = line(i);
    return std::all_of(text.begin(), text.end(), isBlank);
}

void LineBuffer::setLineBytes(std::size_t i, std::string_view bytes)
{
    assert(keepsBytes());
    Line& line = at(i);
    if (line.untouched)
        ++editedLines_;
    // Room stays as it was when a line gets shorter, so a place of 10 bytes cut to 4 can later
    // take 8 again. With room 0, only empty text passes here, and no byte is written.
    if (bytes.size() <= line.room) {
        std::memmove(const_cast<void*>(line.text), bytes.data(), bytes.size());
        line.size = bytes.size();
        line.untouched = false;
        return;
    }
    void* data = allocate(bytes.size());
    std::memcpy(data, bytes.data(), bytes.size());
    line = {data, bytes.size(), RoomFor(bytes.size()), line.lineBreak, false};
}

void LineBuffer::setLineBytes(std::size_t i, std::string&& bytes)
{
    if (bytes.size() < kKeptLineBytes || bytes.size() <= at(i).room) {
        setLineBytes(i, std::string_view(bytes));
        return;
    }
    keepWhole(i, std::move(bytes), keptTexts_);
}

template <typename Text>
void LineBuffer::keepWhole(std::size_t i, Text&& text, std::vector<std::unique_ptr<Text>>& kept)
{
    Line& line = at(i);
    if (line.untouched)
        ++editedLines_;
    kept.push_back(std::make_unique<Text>(std::move(text)));
    const Text& keptText = *kept.back();
    line = {keptText.data(), keptText.size(), RoomFor(keptText.size()), line.lineBreak, false};
}

void LineBuffer::setLine(std::size_t i, std::u16string&& text)
{
    if (keepsBytes() || text.size() * sizeof(char16_t) < kKeptLineBytes || text.size() <= at(i).room) {
        setLine(i, std::u16string_view(text));
        return;
    }
    keepWhole(i, std::move(text), keptUnits_);
}

void LineBuffer::setLine(std::size_t i, std::u16string_view text)
{
    if (keepsBytes()) {
        // Encoded first: the text may be a view of this very line. A long one is kept
        // in the string it was encoded into.
        encoded_.clear();
        codec_.encodeAppend(encoded_, text);
        setLineBytes(i, std::move(encoded_));
        return;
    }
    Line& line = at(i);
    if (line.untouched)
        ++editedLines_;
    if (text.size() <= line.room) {
        // The text may be a view of this very line, hence move, not copy.
        std::char_traits<char16_t>::move(static_cast<char16_t*>(const_cast<void*>(line.text)), text.data(),
                                         text.size());
        line.size = text.size();
        line.untouched = false;
        return;
    }
    line = place(text, line.lineBreak);
}

void LineBuffer::removeLine(std::size_t i)
{
    // Asked before the erase, while the indexes still fit. Removing "b" from "a\nb" leaves "a\n",
    // so the break that stood between them now ends the document.
    const bool wasLast = !hasLine(i + 1);
    if (!at(i).untouched)
        --editedLines_;
    lines_.erase(i - released_);
    if (empty())
        endsWithBreak_ = false;
    else if (wasLast)
        endsWithBreak_ = true;
}

void LineBuffer::insertLine(std::size_t i, std::u16string_view text)
{
    if (i > 0 && !hasLine(i - 1))
        return;
    // A released line can no longer be looked up, so its break comes from lastReleasedBreak_; this
    // matters when inserting right at the release point.
    const LineBreak before = i == 0 ? newLineBreak_ : i - 1 < released_ ? lastReleasedBreak_ : at(i - 1).lineBreak;
    const LineBreak neighbour = i > 0 ? before : hasLine(i) ? at(i).lineBreak : newLineBreak_;
    insertLine(i, text, neighbour);
}

void LineBuffer::insertLine(std::size_t i, std::u16string_view text, LineBreak lineBreak)
{
    if (i > 0 && !hasLine(i - 1))
        return;
    assert(i >= released_);
    // The first line put into an empty document ends with a break.
    if (empty())
        endsWithBreak_ = true;
    splitUpTo(i);
    lines_.insert(i - released_, place(text, lineBreak));
    ++editedLines_;
}

void LineBuffer::clear()
{
    lines_.clear();
    unsplitFrom_ = 0;
    unsplitLines_.reset();
    source_.reset();
    blocks_.clear();
    keptTexts_.clear();
    keptUnits_.clear();
    released_ = 0;
    releasedUntouched_.reset();
    releasedReplacements_.reset();
    editedLines_ = 0;
    blockNext_ = nullptr;
    blockFree_ = 0;
    lastBlockBytes_ = 0;
    endsWithBreak_ = false;
    sourceOrigin_ = nullptr;
    forgetPages_ = nullptr;
    forgetFrom_ = forgetTo_ = 0;
    sourceSize_ = 0;
    scratch_.reset();
}

std::vector<std::u16string> LineBuffer::lines() const
{
    std::vector<std::u16string> copy;
    copy.reserve(count());
    for (std::size_t i = 0; i < count(); ++i)
        copy.emplace_back(line(i));
    return copy;
}

#include "core/line_buffer.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr std::size_t kBlockUnits = 1 << 18;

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
    lines_.assign(std::move(placed));
}

LineBuffer::LineBuffer(std::shared_ptr<char16_t[]> text, std::vector<Line> lines, bool endsWithBreak,
                       LineBreak newLineBreak)
    : endsWithBreak_(endsWithBreak && !lines.empty()), newLineBreak_(newLineBreak)
{
    blocks_.push_back(std::move(text));
    lines_.assign(std::move(lines));
}

LineBuffer::Line LineBuffer::place(std::u16string_view text, LineBreak lineBreak)
{
    if (text.size() > blockFree_) {
        const std::size_t units = std::max(kBlockUnits, text.size());
        blocks_.push_back(std::shared_ptr<char16_t[]>(new char16_t[units]));
        blockNext_ = blocks_.back().get();
        blockFree_ = units;
    }
    char16_t* data = blockNext_;
    std::copy(text.begin(), text.end(), data);
    blockNext_ += text.size();
    blockFree_ -= text.size();
    return {data, text.size(), kNoSource, RoomFor(text.size()), lineBreak};
}

void LineBuffer::setLine(std::size_t i, std::u16string_view text)
{
    assert(i < count());
    Line& line = lines_[i];
    if (text.size() <= line.room) {
        // The text may be a view of this very line, hence move, not copy.
        std::char_traits<char16_t>::move(line.data, text.data(), text.size());
        line.size = text.size();
        line.source = kNoSource;
        return;
    }
    line = place(text, line.lineBreak);
}

void LineBuffer::removeLine(std::size_t i)
{
    assert(i < count());
    const bool wasLast = i + 1 == count();
    lines_.erase(i);
    if (count() == 0)
        endsWithBreak_ = false;
    else if (wasLast)
        endsWithBreak_ = true;
}

void LineBuffer::insertLine(std::size_t i, std::u16string_view text)
{
    if (i > count())
        return;
    const LineBreak neighbour = i > 0 ? lines_[i - 1].lineBreak : i < count() ? lines_[i].lineBreak : newLineBreak_;
    insertLine(i, text, neighbour);
}

void LineBuffer::insertLine(std::size_t i, std::u16string_view text, LineBreak lineBreak)
{
    if (i > count())
        return;
    if (count() == 0)
        endsWithBreak_ = true;
    lines_.insert(i, place(text, lineBreak));
}

void LineBuffer::clear()
{
    lines_.clear();
    blocks_.clear();
    blockNext_ = nullptr;
    blockFree_ = 0;
    endsWithBreak_ = false;
}

std::vector<std::u16string> LineBuffer::lines() const
{
    std::vector<std::u16string> copy;
    copy.reserve(count());
    for (std::size_t i = 0; i < count(); ++i)
        copy.emplace_back(line(i));
    return copy;
}

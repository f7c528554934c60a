#include "core/line_buffer.h"

#include <cassert>

LineBuffer::LineBuffer(std::vector<std::u16string> lines, bool endsWithBreak)
    : endsWithBreak_(endsWithBreak && !lines.empty())
{
    lines_.assign(std::move(lines));
}

void LineBuffer::setLine(std::size_t i, std::u16string text)
{
    assert(i < count());
    lines_[i] = std::move(text);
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

void LineBuffer::insertLine(std::size_t i, std::u16string text)
{
    if (i > count())
        return;
    if (count() == 0)
        endsWithBreak_ = true;
    lines_.insert(i, std::move(text));
}

void LineBuffer::clear()
{
    lines_.clear();
    endsWithBreak_ = false;
}

std::vector<std::u16string> LineBuffer::lines() const
{
    std::vector<std::u16string> copy;
    copy.reserve(count());
    for (std::size_t i = 0; i < count(); ++i)
        copy.push_back(lines_[i]);
    return copy;
}

#pragma once

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

// A sequence whose inserts and erases are O(1) amortised near the last edit point:
// the free slots (the gap) sit where the last edit happened and move only as far
// as the next edit is from it.
template <typename T>
class GapVector {
public:
    std::size_t size() const { return storage_.size() - gapLength(); }
    bool empty() const { return size() == 0; }

    const T& operator[](std::size_t i) const { return storage_[physical(i)]; }
    T& operator[](std::size_t i) { return storage_[physical(i)]; }

    void insert(std::size_t i, T value)
    {
        assert(i <= size());
        if (gapLength() == 0)
            grow();
        moveGapTo(i);
        storage_[gapStart_++] = std::move(value);
    }

    // One more element at the end, to be filled in its place: a value built elsewhere and
    // copied in is read back before its stores have landed.
    T& append()
    {
        if (gapLength() == 0)
            grow();
        moveGapTo(size());
        return storage_[gapStart_++];
    }

    void erase(std::size_t i)
    {
        assert(i < size());
        moveGapTo(i);
        storage_[gapEnd_++] = T{};
    }

    void clear()
    {
        storage_.clear();
        gapStart_ = gapEnd_ = 0;
    }

    // Replaces the content at once, leaving the gap at the end.
    void assign(std::vector<T> items)
    {
        storage_ = std::move(items);
        gapStart_ = gapEnd_ = storage_.size();
    }

private:
    std::size_t gapLength() const { return gapEnd_ - gapStart_; }
    std::size_t physical(std::size_t i) const { return i < gapStart_ ? i : i + gapLength(); }

    void moveGapTo(std::size_t i)
    {
        // An empty gap can stand anywhere; moving it would move elements onto themselves.
        if (gapLength() == 0) {
            gapStart_ = gapEnd_ = i;
            return;
        }
        while (i < gapStart_)
            storage_[--gapEnd_] = std::move(storage_[--gapStart_]);
        while (i > gapStart_)
            storage_[gapStart_++] = std::move(storage_[gapEnd_++]);
    }

    void grow()
    {
        const std::size_t extra = storage_.size() / 2 + 16;
        std::vector<T> bigger;
        bigger.reserve(storage_.size() + extra);
        for (std::size_t i = 0; i < gapStart_; ++i)
            bigger.push_back(std::move(storage_[i]));
        bigger.resize(gapStart_ + extra);
        for (std::size_t i = gapEnd_; i < storage_.size(); ++i)
            bigger.push_back(std::move(storage_[i]));
        gapEnd_ = gapStart_ + extra;
        storage_ = std::move(bigger);
    }

    std::vector<T> storage_;
    std::size_t gapStart_ = 0;  // gapStart_ <= gapEnd_ <= storage_.size()
    std::size_t gapEnd_ = 0;
};

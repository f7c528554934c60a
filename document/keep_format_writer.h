#pragma once

#include "document/document.h"

#include <cstddef>
#include <memory>

// Writes a byte buffer's lines in the Keep form, a few at a time, in order.
class KeepFormatWriter {
public:
    KeepFormatWriter(const Document& document, const ByteSink& sink);
    ~KeepFormatWriter();
    // Writes the lines from the last one written up to, not including, upTo (or the last).
    void write(std::size_t upTo);
    // Hands on what is still held; the sink has every byte after it.
    void finish();
    // The stretches of lines written that differ from the file read: edited, made or removed.
    std::size_t edits() const;

private:
    class Stretches;
    const Document& document_;
    std::unique_ptr<Stretches> stretches_;
    std::size_t written_ = 0;
};

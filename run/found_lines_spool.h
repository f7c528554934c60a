#pragma once

#include "core/document_find.h"
#include "diff/spool.h"

#include <cstddef>
#include <functional>

// The lines a worker found in one file, kept until the file's turn to be told comes: in
// memory up to a size, beyond it in a temporary file, so that a file of any number of
// matches waits in bounded memory.
class FoundLinesSpool {
public:
    explicit FoundLinesSpool(std::size_t inMemoryBytes = Spool::kInMemoryBytes) : spool_(inMemoryBytes) {}

    void add(const FoundLine& line);
    // Tells the lines in the order they were added; false when some were lost on the way.
    bool replay(const std::function<void(const FoundLine&)>& told) const;

private:
    Spool spool_;
};

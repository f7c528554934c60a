#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the walk's host offers a step: the stop flag and the chance to handle
// pending user input (the window processes events there; the command line does nothing).
class WalkHost {
public:
    virtual ~WalkHost() = default;
    virtual bool StopRequested() const = 0;
    virtual void Yield() = 0;
};

struct TaskMatchers;
class ReplacementPlaces;

// The state one step of the walk reads and writes.
struct WalkState {
    std::size_t index = 0;
    std::size_t LineStep = 1;
    bool DocumentChanged = false;
    // Matches replaced so far, counted by the edits that replace matches; any other edit's
    // step that changes the document counts one.
    std::size_t replacements = 0;
    bool endWalk = false;  // set by whole-document steps after their one step
    WalkHost* host = nullptr;
    TaskMatchers* matchers = nullptr;  // the walk's matchers; a null one keeps the plain search
    ReplacementPlaces* places = nullptr;  // told of each changing step when a review asks where
    // The range edit's memory: the last lines of the buffer, this many, hold no end text.
    // Edits happen only before them, so a start text on many lines costs one search to the end.
    std::size_t noRangeEndInLast = 0;
    // A step's texts in the encoding of a buffer that keeps bytes, made at its first line.
    std::vector<std::string> encodedTexts;
    // Room a step rewrites a line's bytes into, kept from line to line.
    std::string editedBytes;
};

#pragma once

#include <functional>

// The moments of a save that a test can stop it at, to see what a kill there leaves.
enum class SaveStep {
    TemporaryWritten,    // a rename save's new file is complete, before the last look at the original
    OriginalKept,        // ... the original is kept as its backup, just before the rename
    JournalWritten,      // an in-place rewrite's journal holds both contents, not yet synced
    JournalSynced,       // ... and is on disk, before the file is touched
    TargetChunkWritten,  // a piece of the new content is written over the file
    TargetRewritten,     // all of it, the file cut to its new length
    TargetSynced,        // the file is on disk, before the journal goes
};

// Told of each step as the save reaches it; empty in the program.
using SaveStepHook = std::function<void(SaveStep)>;

#pragma once

#include "core/find_scan.h"

// Whether a run writes what it edits.
enum class RunWrites {
    Files,    // results, backups and the run record
    Nothing,  // a dry run: every file is loaded and walked, nothing is named or written
    Preview,  // the edit of one file beside it, under a free "-Preview" name; no backup, no record
};

// What a run hands on of each changed row (RunSink::rowChanged).
enum class ChangeCapture {
    None,
    EditCounts,   // where it was written and how many stretches of lines changed
    Bytes,        // the bytes before and after, whole (a review)
    UnifiedDiff,  // the unified diff, made while the bytes are written and kept out of memory
};

// Everything that makes one run differ from another besides its task and its files.
struct RunOptions {
    RunOptions(RunWrites writes = RunWrites::Files, ChangeCapture captures = ChangeCapture::None)
        : writes(writes), captures(captures)
    {
    }

    RunWrites writes = RunWrites::Files;
    ChangeCapture captures = ChangeCapture::None;
    // How a big file's find texts are searched ahead of its walk; the run gives each file
    // the workers that have no file of their own (all of them for a run over one file).
    FindScanSettings search;
};

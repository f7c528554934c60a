#pragma once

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
    RunWrites writes = RunWrites::Files;
    ChangeCapture captures = ChangeCapture::None;
};

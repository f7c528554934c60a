#pragma once

#ifndef _WIN32

#include "platform/file_system.h"
#include "platform/save_steps.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// The journal of an in-place rewrite: a header that names the file, then the file's new
// content, then its old. It is complete and synced before the file's first byte is
// overwritten, so a kill at any later moment leaves enough to put the file back.
inline constexpr off_t kJournalHeaderBytes = 512;

struct JournalLayout {
    off_t newSize = 0;
    off_t oldSize = 0;
    off_t newAt() const { return kJournalHeaderBytes; }
    off_t oldAt() const { return kJournalHeaderBytes + newSize; }
};

// Fills the journal open at journal for a rewrite of the file open at original (named name
// in the same folder) and syncs it. modeAfter is the file's mode once the rewrite is done.
IoStatus WriteJournal(int journal, int original, const struct stat& originalInfo, const std::string& name,
                      mode_t modeAfter, const ContentWriter& writeContent, JournalLayout& layout,
                      const SaveStepHook& step);

// Given a journal a killed save left (its lock taken), puts the file it names back to its
// old content, or leaves the new content where the rewrite had finished, and removes the
// journal. A journal that is not this program's, or whose file has since been changed by
// someone else, is left alone: it may hold the only copy of the old content.
void FinishFromJournal(int folder, const char* journalName, int journal);

#endif

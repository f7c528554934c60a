#pragma once

#include "core/line_walk.h"
#include "document/document.h"

#include <cstddef>
#include <functional>
#include <string>

// What a save tells its caller as it goes: every piece it writes, and the moment the
// new content is whole, before it takes the file's place; a failed answer from complete
// (Stopped, say) leaves the file as it was and is the save's answer.
struct SaveObserver {
    ByteSink wrote;
    std::function<IoStatus()> complete;
};

// The bytes of a save in the given form to sink; fails when a new text holds a character
// the file's encoding cannot hold (what went to the sink is then not the whole content).
IoStatus WriteDocument(const Document& document, SaveForm form, const ByteSink& sink);
IoStatus SaveDocument(FileSystem& files, const std::string& path, const Document& document, SaveForm form,
                      const SaveObserver* observer = nullptr);

// Whether a save in this form can be written while the rest of the walk goes on:
// the Keep form of an 8-bit file, whose edited lines are written and forgotten as
// the walk passes them, so that memory stays bounded whatever the file's size.
bool SavesWhileWalking(const Document& document, SaveForm form);
// Finishes the walk while its bytes in the Keep form go to sink, a few lines at a time.
// Answers the walk's failure, a new text the encoding cannot hold, or Stopped when a stop
// came first; what went to the sink is then not the whole content.
IoStatus WriteWhileWalking(Document& document, DocumentWalk& walk, const ByteSink& sink,
                           std::size_t* edits = nullptr);
// Finishes the walk while the file is written. A walk that fails or is stopped leaves the
// file as it was and answers why (walk.outcome() tells a failed walk from a failed write).
// edits, when given, learns how many stretches of lines the edit changed.
IoStatus SaveWhileWalking(FileSystem& files, const std::string& path, Document& document, DocumentWalk& walk,
                          const SaveObserver* observer = nullptr, std::size_t* edits = nullptr);

#pragma once

#include "core/line_walk.h"
#include "document/document.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

// What a save tells its caller as it goes: every piece it writes, and the moment the
// new content is whole, before it takes the file's place.
struct SaveObserver {
    ByteSink wrote;
    std::function<void()> complete;
};

IoStatus SaveDocument(FileSystem& files, const std::string& path, const Document& document, SaveForm form,
                      const SaveObserver* observer = nullptr);

// Whether a save in this form can be written while the rest of the walk goes on:
// the Keep form of an 8-bit file, whose edited lines are written and forgotten as
// the walk passes them, so that memory stays bounded whatever the file's size.
bool SavesWhileWalking(const Document& document, SaveForm form);
// Finishes the walk while its bytes in the Keep form go to sink, a few lines at a time.
// A walk that fails throws WalkFailed; a stop asked for meanwhile throws WalkStopped.
void WriteWhileWalking(Document& document, DocumentWalk& walk, const ByteSink& sink, std::size_t* edits = nullptr);
// Finishes the walk while the file is written. A walk that fails
// throws WalkFailed out of the save, and the file written so far is dropped.
// A stop asked for meanwhile throws WalkStopped out of it: the file stays as it was.
// edits, when given, learns how many stretches of lines the edit changed.
IoStatus SaveWhileWalking(FileSystem& files, const std::string& path, Document& document, DocumentWalk& walk,
                          const SaveObserver* observer = nullptr, std::size_t* edits = nullptr);

class WalkStopped : public std::exception {};

class WalkFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

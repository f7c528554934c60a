#pragma once

#include "tests/fakes/forwarding_file_system.h"

#include <functional>
#include <new>
#include <set>
#include <string>
#include <utility>

// Another file system (the real one by default), except for the calls a test makes fail.
class FaultyFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    std::set<std::string> failReads;       // paths whose reads fail
    std::set<std::string> failCopiesFrom;  // sources whose copies fail
    std::set<std::string> failWrites;      // targets whose saves fail
    std::set<std::string> outOfMemoryReading;  // paths whose reads run out of memory
    std::set<std::string> outOfMemoryWriting;  // targets whose saves run out of memory once written
    // Called once a document is read, and when a save's first bytes arrive (a stop, say).
    std::function<void(const std::string&)> afterRead, onFirstBytes;
    bool failEveryCopy = false;
    bool failEverySave = false;
    std::string reason = "refused";

    IoStatus copyFile(const std::string& source, const std::string& target, const StopCheck& stopped = {},
                      const ByteSink& eachPiece = {}) override
    {
        if (failEveryCopy || failCopiesFrom.count(source))
            return IoStatus::Failed(reason);
        return ForwardingFileSystem::copyFile(source, target, stopped, eachPiece);
    }
    // A file whose backup copy is made to fail is never linked instead.
    bool canLinkBackup(const std::string& path, const std::string& backup) const override
    {
        return !failEveryCopy && !failCopiesFrom.count(path) && ForwardingFileSystem::canLinkBackup(path, backup);
    }
    IoStatus readFile(const std::string& path, std::string& bytes) override
    {
        return failReads.count(path) ? IoStatus::Failed(reason) : ForwardingFileSystem::readFile(path, bytes);
    }
    IoStatus readDocument(const std::string& path, FileBytes& bytes) override
    {
        if (outOfMemoryReading.count(path))
            throw std::bad_alloc();
        if (failReads.count(path))
            return IoStatus::Failed(reason);
        const IoStatus read = ForwardingFileSystem::readDocument(path, bytes);
        if (afterRead)
            afterRead(path);
        return read;
    }
    // The content is written, then its producer runs out of memory before the save ends.
    static ContentWriter OutOfMemoryAfterWriting(const ContentWriter& writeContent)
    {
        return [writeContent](const ByteSink& sink) -> IoStatus {
            writeContent(sink);
            throw std::bad_alloc();
        };
    }

    ContentWriter Watched(const std::string& path, const ContentWriter& writeContent) const
    {
        if (!onFirstBytes)
            return writeContent;
        return [this, path, writeContent](const ByteSink& sink) {
            bool first = true;
            return writeContent([&](std::string_view piece) {
                if (std::exchange(first, false))
                    onFirstBytes(path);
                sink(piece);
            });
        };
    }

    IoStatus replaceFileWith(const std::string& path, const ContentWriter& writeContent) override
    {
        if (failEverySave || failWrites.count(path))
            return IoStatus::Failed(reason);
        return ForwardingFileSystem::replaceFileWith(path, Watched(path, writeContent));
    }
    IoStatus replaceFileGuarded(const std::string& path, const ContentWriter& writeContent,
                                const ReplaceGuard& guard) override
    {
        if (failEverySave || failWrites.count(path))
            return IoStatus::Failed(reason);
        if (outOfMemoryWriting.count(path))
            return ForwardingFileSystem::replaceFileGuarded(path, OutOfMemoryAfterWriting(writeContent), guard);
        return ForwardingFileSystem::replaceFileGuarded(path, Watched(path, writeContent), guard);
    }
};

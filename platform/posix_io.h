#pragma once

#ifndef _WIN32

#include "platform/file_system.h"

#include <sys/types.h>

#include <cstddef>
#include <string_view>

// Reads what the next read gives into into (at most size bytes), again when a signal
// broke it off: the bytes read, 0 at the end, or -1 with errno set.
ssize_t ReadSome(int descriptor, char* into, std::size_t size);
// Writes every byte at offset.
IoStatus WriteAll(int descriptor, std::string_view bytes, off_t offset);
// Writes the content from offset on; the first failure stops further writes. size is
// what the content came to.
IoStatus WriteContent(int descriptor, const ContentWriter& writeContent, off_t& size, off_t offset = 0);
// Copies count bytes (all to the end when count is negative) of from, starting at
// fromOffset, over to from toOffset, leaving to's length to the caller; copied is what
// was copied. eachPiece, when given, is handed each chunk once it is written; stopped is
// asked after it, and true ends the copy as a failure.
IoStatus CopyBytes(int from, off_t fromOffset, int to, off_t toOffset, off_t count, off_t& copied,
                   const StopCheck& stopped = {}, const ByteSink& eachPiece = {});
IoStatus Sync(int descriptor);
// Takes the space for size bytes before the first byte is overwritten, so that a full disk
// fails a rewrite while the file is still whole.
IoStatus Reserve(int descriptor, off_t size);

#endif

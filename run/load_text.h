#pragma once

#include "core/encoding_choice.h"
#include "document/document_io.h"
#include "platform/file_system.h"

#include <string>

enum class LoadResult { Text, Binary, Failed, Refused };
// Reads a file for editing in the encoding chosen for files without a mark; a binary file is
// recognised before any of it is decoded. Refused: the encoding would not give its bytes back.
LoadResult LoadText(FileSystem& files, const std::string& path, Document& document, std::string& reason,
                    const EncodingChoice& encoding);

// Whether a file changed while its mapped bytes were read (they may then hold zeros or a mix).
bool ChangedWhileRead(const FileSystem& files, const std::string& path, const FileBytes& bytes);

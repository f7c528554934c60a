#pragma once

#include "document/decode.h"

#include <memory>
#include <string>

// A document read from bytes held in memory, as a file's would be.
inline Document Decoded(const std::string& bytes)
{
    auto copy = std::make_shared<std::string>(bytes);
    FileBytes file;
    file.data = std::shared_ptr<const char[]>(copy, copy->data());
    file.size = copy->size();
    return DecodeDocument(std::move(file));
}

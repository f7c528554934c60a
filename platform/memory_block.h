#pragma once

#include <cstddef>
#include <memory>

// An uninitialised block for a whole document. Large blocks ask the system for huge
// pages, which spares most of the page faults of touching a big file's worth of memory.
std::shared_ptr<char16_t[]> AllocateTextBlock(std::size_t units);

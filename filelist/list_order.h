#pragma once

#include "filelist/file_list.h"

#include <string_view>

// The list's sort comparison of two texts: a to z fold to A to Z, nothing else
// folds; the first differing UTF-16 unit decides; a prefix sorts first. Negative, 0 or positive.
int CompareListText(std::u16string_view a, std::u16string_view b);
// The same for UTF-8 texts, converting only what follows their common ASCII prefix.
int CompareListTextUtf8(std::string_view a, std::string_view b);

enum class ListColumn { Path, Status };
// Orders the rows by one column's text; equal rows keep their order.
void SortFileList(FileList& list, ListColumn column, bool ascending);

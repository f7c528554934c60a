#pragma once

#include <string_view>

// What a run did to a row's file, as the list shows it.
enum class RowStatus { New, Changed, Unchanged, Skipped, Failed };

// The one spelling of each status, used by both front ends and the list's sort.
constexpr std::string_view StatusText(RowStatus status)
{
    switch (status) {
    case RowStatus::New: return "New";
    case RowStatus::Changed: return "Changed";
    case RowStatus::Unchanged: return "Unchange";
    case RowStatus::Skipped: return "Skipped";
    case RowStatus::Failed: return "Failed";
    }
    return "New";
}

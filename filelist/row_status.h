#pragma once

#include <string_view>

// What was last done to a row's file, as the list shows it: a run's result, a stopped run's
// row it never wrote, or what an undo did to it.
enum class RowStatus { New, Changed, Unchanged, Skipped, Failed, NotReached, Restored, Kept };

// The one spelling of each status, used by both front ends and the list's sort.
constexpr std::string_view StatusText(RowStatus status)
{
    switch (status) {
    case RowStatus::New: return "New";
    case RowStatus::Changed: return "Changed";
    case RowStatus::Unchanged: return "Unchange";
    case RowStatus::Skipped: return "Skipped";
    case RowStatus::Failed: return "Failed";
    case RowStatus::NotReached: return "Not reached";
    case RowStatus::Restored: return "Restored";
    case RowStatus::Kept: return "Kept";
    }
    return "New";
}

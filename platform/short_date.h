#pragma once

#include <string>

// Today's date in the user's short date format: the locale's "%x" here, the
// user's short date setting on Windows.
std::string TodayShortDate();

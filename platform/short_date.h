#pragma once

#include <string>

// Today's date in the user's short date format (the locale's "%x").
std::string TodayShortDate();

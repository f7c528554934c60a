#include "platform/short_date.h"

#ifdef _WIN32
#include "platform/native_path.h"

#include <windows.h>

std::string TodayShortDate()
{
    // The C++ runtime here knows no user locale: the system's own call reads the user's format.
    wchar_t date[128];
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date,
                                       static_cast<int>(std::size(date)), nullptr);
    return length > 1 ? ProgramTextOf(std::wstring_view(date, static_cast<std::size_t>(length - 1))) : std::string();
}

#else
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

std::string TodayShortDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream out;
    try {
        out.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // An unknown user locale leaves the classic one.
    }
    out << std::put_time(&local, "%x");
    return out.str();
}

#endif

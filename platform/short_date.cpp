#include "platform/short_date.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

std::string TodayShortDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::ostringstream out;
    try {
        out.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // An unknown user locale leaves the classic one.
    }
    out << std::put_time(&local, "%x");
    return out.str();
}

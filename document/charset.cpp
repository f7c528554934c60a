#include "document/charset.h"

std::unique_ptr<CharsetConverter> OpenCharset(std::string_view name)
{
    const std::string wanted(name);
    if (auto icu = OpenIcuCharset(wanted))
        return icu;
    if (auto iconv = OpenIconvCharset(wanted))
        return iconv;
    return OpenWindowsCharset(wanted);
}

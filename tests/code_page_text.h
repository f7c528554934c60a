#pragma once

// The bytes that stand for a text in a file without a byte-order mark: UTF-8 on
// Linux; the ANSI code page on Windows, where the expectations are code page 1252's
// (scripts/test-windows.sh runs wine with a locale that has it).

#include <string>

#ifdef _WIN32
#include <windows.h>
#undef Yield  // an old macro of windows.h that would rename the walk host's member
#endif

namespace code_page_text {

// Whether this system's code page is the one the expectations are written for.
inline bool Known()
{
#ifdef _WIN32
    return GetACP() == 1252;
#else
    return true;
#endif
}

inline std::string UnknownReason()
{
#ifdef _WIN32
    return "the expected bytes are code page 1252's; this system's ANSI code page is " + std::to_string(GetACP());
#else
    return {};
#endif
}

inline std::string Bytes(const std::string& utf8, const std::string& windows1252)
{
#ifdef _WIN32
    (void)utf8;
    return windows1252;
#else
    (void)windows1252;
    return utf8;
#endif
}

}  // namespace code_page_text

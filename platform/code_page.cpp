/*
 * Converts between the system's 8-bit code page and UTF-16, through the Win32 conversion calls on
 * Windows and by passing on to the UTF-8 functions elsewhere.
 */
#include "platform/code_page.h"

#include "platform/utf8.h"

#ifdef _WIN32
#include <windows.h>

std::size_t DecodeAnsiInto(char16_t* out, std::string_view bytes)
{
    // The Win32 call treats a zero length as an error, so empty input is answered here.
    if (bytes.empty())
        return 0;
    const int size = static_cast<int>(bytes.size());
    return static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(out), size));
}

void AppendUtf16AsAnsi(std::string& out, std::u16string_view text)
{
    if (text.empty())
        return;
    const int size = static_cast<int>(text.size());
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    // Given no buffer, this call only measures; out then grows by that length and the second call
    // writes behind the bytes already there.
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, size, nullptr, 0, nullptr, nullptr);
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_ACP, 0, wide, size, out.data() + start, length, nullptr, nullptr);
}

#else

std::size_t DecodeAnsiInto(char16_t* out, std::string_view bytes) { return DecodeUtf8Into(out, bytes); }

void AppendUtf16AsAnsi(std::string& out, std::u16string_view text) { AppendUtf16AsUtf8(out, text); }

#endif

#include "platform/native_path.h"

#ifdef _WIN32
#include <windows.h>

namespace {

std::wstring WideOf(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::filesystem::path NativePathOf(std::string_view path) { return std::filesystem::path(WideOf(path)); }

std::string ProgramPathOf(const std::filesystem::path& path) { return ProgramTextOf(path.native()); }

std::string ProgramTextOf(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

#else

std::filesystem::path NativePathOf(std::string_view path) { return std::filesystem::path(std::string(path)); }

std::string ProgramPathOf(const std::filesystem::path& path) { return path.native(); }

#endif

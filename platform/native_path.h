#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The one place where the program's strings meet the system's own names.
// The program keeps paths as narrow strings: the system's bytes as they are on
// Linux, UTF-8 on Windows (what the window's texts, the task JSON and the list
// files give), so that every name a folder can hold survives; the system takes
// them as UTF-16 there.

// The system's path for a program string.
std::filesystem::path NativePathOf(std::string_view path);
// The program string for a system path.
std::string ProgramPathOf(const std::filesystem::path& path);

#ifdef _WIN32
// The program string for any text the system gives in UTF-16 (names, messages, dates, arguments).
std::string ProgramTextOf(std::wstring_view text);
#endif

/*
 * Gives the program its arguments and byte-exact standard streams, which takes system calls on
 * Windows and next to nothing elsewhere.
 */
#include "platform/command_line.h"

#ifdef _WIN32
#include "platform/native_path.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

std::vector<std::string> ProgramArguments(int, char**)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(ProgramTextOf(wide[i]));
    // One block holds the array and its strings, so it is freed only after each argument was
    // converted.
    LocalFree(wide);
    return arguments;
}

void UseBinaryStandardStreams()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

#else

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    // With argc 0 both ends are argv and the list is empty; with argc 3 it holds argv[1] and
    // argv[2].
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void UseBinaryStandardStreams() {}

#endif

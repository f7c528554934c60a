/*
 * Runs one program to its end and returns its exit code, with output and errors sent to files and
 * an empty standard input. RunProcess exists twice with the same signature: Windows starts the
 * program directly from a quoted command line, POSIX hands a quoted command to the shell. Both
 * block until the program has ended, so the caller can read the two files right after the call.
 */
#pragma once

// Starts a program and waits for it, with its output and errors in files, on POSIX and Windows.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#undef Yield  // an old macro of windows.h that would rename the walk host's member
#else
#include <sys/wait.h>
#endif

namespace cli_test {

// Use absolute paths for out and err: POSIX opens them after changing to folder, Windows from the
// caller's own current folder.
struct ProcessRequest {
    std::filesystem::path program;
    std::vector<std::string> arguments;  // UTF-8 on Windows, the system's bytes elsewhere
    std::filesystem::path folder;        // the working folder
    std::vector<std::pair<std::string, std::string>> environment;  // set for the program alone
    std::filesystem::path out, err;
};

#ifdef _WIN32

inline std::wstring WideOfUtf8(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end())).native();
}

// The quoting CommandLineToArgvW and the C runtime undo.
inline std::wstring QuotedArgument(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    // Backslashes are held back until the next character is known, since they are special only
    // before a quote. One backslash and a quote become three backslashes and a quote; before other
    // characters the number stays the same.
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

inline HANDLE InheritableFile(const std::filesystem::path& path, DWORD access, DWORD disposition)
{
    // TRUE makes the handle inheritable; without it the started program could not use the file as
    // its standard stream.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The exit code, or -1 when the program could not be started.
inline int RunProcess(const ProcessRequest& request)
{
    // The program's path comes first because the started program takes the first item as its own
    // name, not as an argument.
    std::wstring commandLine = QuotedArgument(request.program.native());
    for (const std::string& argument : request.arguments) {
        commandLine += L' ';
        commandLine += QuotedArgument(WideOfUtf8(argument));
    }

    // The program inherits this process's environment, so the variables are set here before the
    // start and put back afterwards. Until then they hold for this whole process.
    std::vector<std::pair<std::wstring, std::wstring>> saved;
    for (const auto& [name, value] : request.environment) {
        const std::wstring wideName = WideOfUtf8(name);
        wchar_t old[32767];
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), old, 32767);
        // A length of 0 is saved as an empty string, which the restoring loop turns into nullptr
        // to remove the variable again.
        saved.emplace_back(wideName, length > 0 ? std::wstring(old, length) : std::wstring());
        SetEnvironmentVariableW(wideName.c_str(), WideOfUtf8(value).c_str());
    }

    HANDLE in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = InheritableFile(request.out, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = InheritableFile(request.err, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence data() on a string of our own. Passing
    // TRUE lets the three file handles be inherited.
    const BOOL started = CreateProcessW(request.program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, request.folder.c_str(), &startup, &process);
    DWORD exitCode = static_cast<DWORD>(-1);
    if (started) {
        // The exit code is final only after the wait; asked earlier, Windows would report the
        // process as still active.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    for (const auto& [name, value] : saved)
        SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
    return started ? static_cast<int>(exitCode) : -1;
}

#else

inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The exit code, or -1 when the program did not end by itself.
inline int RunProcess(const ProcessRequest& request)
{
    // Because of &&, a folder that cannot be entered keeps the program from running elsewhere, and
    // the shell's failure code is returned.
    std::string command = "cd " + ShellQuoted(request.folder.native()) + " &&";
    for (const auto& [name, value] : request.environment) {
        command += ' ';
        // The name stays unquoted, as the shell would not take a quoted one for an assignment.
        // Placed before the program, it holds for that command alone.
        command += name;
        command += '=';
        command += ShellQuoted(value);
    }
    command += ' ';
    command += ShellQuoted(request.program.native());
    for (const std::string& argument : request.arguments) {
        command += ' ';
        command += ShellQuoted(argument);
    }
    command += " > " + ShellQuoted(request.out.native()) + " 2> " + ShellQuoted(request.err.native()) + " < /dev/null";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not the code itself: on Linux, exit code 2 arrives as 512.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

}  // namespace cli_test

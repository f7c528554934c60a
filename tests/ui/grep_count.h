#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// grep's count of a literal in a file: flags are grep's, -o and -F with them. SIZE_MAX where
// there is no grep (Windows), so that a test comparing with it fails.
inline std::size_t GrepCount(const std::string& flags, const std::string& word, const std::string& file)
{
#ifdef _WIN32
    (void)flags, (void)word, (void)file;
    return SIZE_MAX;
#else
    const std::string command = "grep -oF" + flags + " '" + word + "' '" + file + "' | wc -l";
    FILE* pipe = popen(command.c_str(), "r");
    std::size_t count = SIZE_MAX;
    if (pipe != nullptr) {
        if (std::fscanf(pipe, "%zu", &count) != 1)
            count = SIZE_MAX;
        pclose(pipe);
    }
    return count;
#endif
}

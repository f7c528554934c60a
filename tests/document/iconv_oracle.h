#pragma once

// The C library's iconv, as the oracle the charset tests compare with, and the real
// texts of tests/document/texts that they make files from.

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#ifndef _WIN32
#include <iconv.h>

// bytes converted from one encoding to another; none when iconv cannot convert all of them.
inline std::optional<std::string> Iconv(std::string_view bytes, const char* from, const char* to)
{
    const iconv_t conversion = iconv_open(to, from);
    if (conversion == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out(4 * bytes.size() + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(conversion, &in, &inLeft, &outAt, &outLeft);
    // A converter that holds a character back for a combining mark that may follow gives it now.
    const std::size_t flushed = iconv(conversion, nullptr, nullptr, &outAt, &outLeft);
    iconv_close(conversion);
    if (result == static_cast<std::size_t>(-1) || flushed == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}
#endif

// A real text in UTF-8 from tests/document/texts, by its file name.
inline std::string RealText(const std::string& name)
{
    std::ifstream in(std::string(QUENBROOK_DOCUMENT_TEXTS) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

#ifndef _WIN32
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// GNU sed run over a UTF-8 text with one script, in a UTF-8 locale when there is one
// (C.UTF-8), so that its patterns take characters as characters.
inline std::string Sed(const std::string& utf8, const std::string& script)
{
    char name[] = "/tmp/quenbrook-sed-XXXXXX";
    const int descriptor = mkstemp(name);
    if (descriptor < 0)
        return {};
    const ssize_t written = write(descriptor, utf8.data(), utf8.size());
    close(descriptor);
    std::string out;
    if (written == static_cast<ssize_t>(utf8.size())) {
        const std::string command = "LC_ALL=C.UTF-8 sed -e '" + script + "' " + name;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                out.append(buffer, got);
            pclose(pipe);
        }
    }
    unlink(name);
    return out;
}
#endif

#include "cli/input_file.h"

#include "platform/printable_text.h"
#include "cli/usage_error.h"

#include <filesystem>
#include <iostream>
#include <iterator>

std::string ReadInputFile(FileSystem& files, const std::string& path, const std::string& what)
{
    if (path == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw UsageError("the " + what + " " + EscapeControls(path) + " is not a regular file");
    std::string text;
    if (const IoStatus read = files.readFile(path, text); !read)
        throw UsageError("cannot read the " + what + " " + EscapeControls(path) + ": " + read.reason);
    return text;
}

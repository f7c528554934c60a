#include "filelist/scan_summary.h"

#include <cstdio>

namespace {

std::string counted(std::size_t number, const char* adjective, const char* noun)
{
    std::string text = GroupedNumber(number) + ' ';
    if (*adjective != '\0')
        text += std::string(adjective) + ' ';
    return text + noun + (number == 1 ? "" : "s");
}

// "12 files and 3 folders", with the adjective before each noun.
std::string filesAndFolders(const ScanLeftOut::Count& count, const char* adjective)
{
    std::string text;
    if (count.files > 0)
        text = counted(count.files, adjective, "file");
    if (count.folders > 0)
        text += (text.empty() ? "" : " and ") + counted(count.folders, adjective, "folder");
    return text;
}

std::string megabytes(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

void ScanLeftOut::add(LeftOutBy rule, bool isFolder)
{
    Count& count = by[static_cast<std::size_t>(rule)];
    ++(isFolder ? count.folders : count.files);
}

bool ScanLeftOut::any() const
{
    for (const Count& count : by)
        if (count.files > 0 || count.folders > 0)
            return true;
    return false;
}

ScanLeftOut& ScanLeftOut::operator+=(const ScanLeftOut& other)
{
    for (std::size_t i = 0; i < by.size(); ++i) {
        by[i].files += other.by[i].files;
        by[i].folders += other.by[i].folders;
    }
    return *this;
}

std::string GroupedNumber(std::size_t number)
{
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

std::string ScanSummaryText(std::size_t added, const ScanLeftOut& leftOut, std::optional<double> maxMegabytes)
{
    std::string text = GroupedNumber(added) + " added";
    if (!leftOut.any())
        return text;
    std::string parts;
    const auto part = [&](const std::string& piece) {
        if (!piece.empty())
            parts += (parts.empty() ? "" : ", ") + piece;
    };
    const auto suffixed = [](const std::string& piece, const std::string& suffix) {
        return piece.empty() ? piece : piece + ' ' + suffix;
    };
    part(suffixed(filesAndFolders(leftOut[LeftOutBy::GitIgnore], ""), "ignored by Git"));
    part(filesAndFolders(leftOut[LeftOutBy::VersionControl], "version-control"));
    part(filesAndFolders(leftOut[LeftOutBy::Hidden], "hidden"));
    part(suffixed(filesAndFolders(leftOut[LeftOutBy::ExcludePattern], ""), "excluded by pattern"));
    part(suffixed(filesAndFolders(leftOut[LeftOutBy::Size], ""),
                  "larger than " + megabytes(maxMegabytes.value_or(0)) + " MB"));
    return text + "; left out: " + parts;
}

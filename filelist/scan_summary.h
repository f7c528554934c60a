#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

// The rules that leave an entry out of a scan, in the order the summary names them.
enum class LeftOutBy { GitIgnore, VersionControl, Hidden, ExcludePattern, Size };
inline constexpr std::size_t kLeftOutRules = 5;

// How many files and folders each rule left out. A folder left out counts once, however
// much it holds (it is not entered); a file counts only when the name and type filters
// and the include globs let it through.
struct ScanLeftOut {
    struct Count {
        std::size_t files = 0;
        std::size_t folders = 0;
        bool operator==(const Count&) const = default;
    };
    std::array<Count, kLeftOutRules> by{};

    void add(LeftOutBy rule, bool isFolder);
    const Count& operator[](LeftOutBy rule) const { return by[static_cast<std::size_t>(rule)]; }
    bool any() const;
    ScanLeftOut& operator+=(const ScanLeftOut& other);
    bool operator==(const ScanLeftOut&) const = default;
};

// "3,120 added; left out: 41,006 files and 2 folders ignored by Git, 1 version-control folder,
// 18 files larger than 10 MB"; the part after "added" only when a rule left something out.
std::string ScanSummaryText(std::size_t added, const ScanLeftOut& leftOut, std::optional<double> maxMegabytes);

// 1234567 as "1,234,567".
std::string GroupedNumber(std::size_t number);

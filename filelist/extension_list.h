#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kNoExtensionMessage = "No extension is inputted";

// The "Other Files" extension box after cleaning.
struct CleanedExtensionList {
    std::string text;     // what the box holds afterwards: ".cpp,.PL,.php", or empty when refused
    std::string refusal;  // kNoExtensionMessage when nothing was left; empty when accepted

    bool accepted() const { return refusal.empty(); }
};

// Turns a typed list such as "cpp, *.PL; php" into ".cpp,.PL,.php". Cleaning a
// cleaned list gives it again; a dot inside an entry is lost ("tar.gz" -> ".targz").
CleanedExtensionList CleanExtensionList(std::string_view typed);

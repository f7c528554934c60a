#pragma once

// What a find prints for each match or file.
enum class FindForm {
    Lines,  // PATH:LINE:COLUMN:TEXT for every match, as rg --vimgrep prints it
    Count,         // PATH:N for every file with N lines with matches, as rg -c and grep -c print it
    CountMatches,  // PATH:N for every file with N matches, as rg --count-matches prints it
    Json,   // one JSON object for every match
};

// When a find's output is coloured.
enum class ColourChoice { Auto, Always, Never };

#include "filelist/scan_patterns.h"

#include <optional>

namespace {

#ifdef _WIN32
constexpr bool kFoldCase = true;
#else
constexpr bool kFoldCase = false;
#endif

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::vector<IgnorePattern> parsed(std::string_view typed, bool forFiles)
{
    std::vector<IgnorePattern> patterns;
    for (std::string glob : SplitPatternList(typed)) {
        std::optional<IgnorePattern> pattern = ParseIgnorePattern(glob);
        if (!pattern)
            continue;
        if (forFiles && pattern->foldersOnly) {
            // A folder among files to choose stands for everything below it.
            pattern->glob = (pattern->nameOnly ? "**/" : "") + pattern->glob + "/**";
            pattern->foldersOnly = false;
            pattern->nameOnly = false;
            pattern->literal = false;
            pattern->endsWithLiteral = false;
        }
        patterns.push_back(std::move(*pattern));
    }
    return patterns;
}

}  // namespace

std::vector<std::string> SplitPatternList(std::string_view typed)
{
    std::vector<std::string> globs;
    while (true) {
        const std::size_t end = typed.find(';');
        const std::string_view glob = trimmed(typed.substr(0, end));
        if (!glob.empty())
            globs.emplace_back(glob);
        if (end == std::string_view::npos)
            return globs;
        typed.remove_prefix(end + 1);
    }
}

ScanPatterns::ScanPatterns(std::string_view include, std::string_view exclude)
{
    std::vector<IgnorePattern> includes = parsed(include, true);
    for (const IgnorePattern& pattern : includes)
        includeChooses_ = includeChooses_ || !pattern.negated;
    include_ = IgnoreRules(std::move(includes), kFoldCase);
    exclude_ = IgnoreRules(parsed(exclude, false), kFoldCase);
}

bool ScanPatterns::excludes(std::string_view path, std::string_view name, bool isFolder) const
{
    return exclude_.verdict(path, name, isFolder) == RuleVerdict::Matched;
}

bool ScanPatterns::includesFile(std::string_view path, std::string_view name) const
{
    switch (include_.verdict(path, name, false)) {
    case RuleVerdict::Matched: return true;
    case RuleVerdict::TakenBack: return false;
    case RuleVerdict::NoRule: return !includeChooses_;
    }
    return false;
}

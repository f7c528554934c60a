#include "cli/find_printer.h"

#include "core/match_excerpt.h"

#include "platform/printable_text.h"
#include "records/json_path.h"

namespace {

// ripgrep's colours: paths magenta, line numbers green, matches bold red.
constexpr const char* kPathColour = "\x1b[35m";
constexpr const char* kNumberColour = "\x1b[32m";
constexpr const char* kMatchColour = "\x1b[1;31m";
constexpr const char* kPlain = "\x1b[0m";
constexpr std::string_view kCut = "\u2026";

}  // namespace

void FindPrinter::lineFound(const std::string& path, const FoundLine& line)
{
    switch (form_) {
    case FindForm::Lines: printLines(path, line); break;
    case FindForm::Json: printJson(path, line); break;
    case FindForm::Count:
    case FindForm::CountMatches: break;
    }
}

void FindPrinter::printLines(const std::string& path, const FoundLine& line)
{
    const auto coloured = [&](const char* colour, std::string_view text) {
        if (coloured_)
            text_ += colour;
        text_ += text;
        if (coloured_)
            text_ += kPlain;
    };
    const std::string number = std::to_string(line.number);
    for (const ByteSpan& match : line.matches) {
        text_.clear();
        coloured(kPathColour, path);
        text_ += ':';
        coloured(kNumberColour, number);
        text_ += ':';
        text_ += std::to_string(match.begin + 1);
        text_ += ':';
        const MatchExcerpt shown = ExcerptAround(line.text, match, kWholeLineBytes);
        if (shown.cutBefore)
            text_ += kCut;
        if (coloured_) {
            text_ += shown.text.substr(0, shown.match.begin);
            coloured(kMatchColour, shown.text.substr(shown.match.begin, shown.match.end - shown.match.begin));
            text_ += shown.text.substr(shown.match.end);
        } else {
            text_ += shown.text;
        }
        if (shown.cutAfter)
            text_ += kCut;
        text_ += '\n';
        out_ << text_;
    }
}

void FindPrinter::printJson(const std::string& path, const FoundLine& line)
{
    // Text that is not UTF-8 is written as paths of any bytes are: {"hex": ...}.
    for (const ByteSpan& match : line.matches) {
        const MatchExcerpt shown = ExcerptAround(line.text, match, kWholeLineBytes);
        nlohmann::json object{
            {"path", PathJson(path)},
            {"line", line.number},
            {"column", match.begin + 1},
            {"end", match.end + 1},
            {"match", PathJson(std::string(line.text.substr(match.begin, match.end - match.begin)))},
            {"text", PathJson(std::string(shown.text))},
        };
        // The column of the excerpt's first byte, where a long line's text is a part of it.
        if (shown.cutBefore || shown.cutAfter)
            object["textColumn"] = match.begin - shown.match.begin + 1;
        out_ << object.dump() << '\n';
    }
}

void FindPrinter::fileSearched(std::size_t, const std::string& path, const FileFound& found)
{
    switch (found.kind) {
    case FileFound::Kind::Searched:
        if (form_ == FindForm::Count && found.lines > 0)
            out_ << path << ':' << found.lines << '\n';
        if (form_ == FindForm::CountMatches && found.matches > 0)
            out_ << path << ':' << found.matches << '\n';
        break;
    case FileFound::Kind::Skipped: break;
    case FileFound::Kind::Failed:
    case FileFound::Kind::Missing:
        errors_ << "quenbrook-cli: " << EscapeControls(path) << ": " << EscapeControls(found.reason) << '\n';
        break;
    }
}

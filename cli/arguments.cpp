#include "cli/arguments.h"

#include "platform/printable_text.h"
#include "cli/usage_error.h"

#include <charconv>
#include <functional>

const char* const kUsageText =
    "Usage: quenbrook-cli --task FILE [OPTIONS] [PATH ...]\n"
    "\n"
    "Runs one edit task (a JSON file, or - for standard input) over a list of files.\n"
    "\n"
    "  PATH                 add the file to the list (checked)\n"
    "  --list FILE          add every non-empty line of FILE\n"
    "  --folder DIR         add the files of DIR as the folder scan does\n"
    "  --no-subfolders      do not scan subfolders (for the --folder options that follow)\n"
    "  --name-filter TEXT   only file names that hold TEXT (likewise)\n"
    "  --type-filter N      0 Html, 1 Php, 2 Text, 3 All files, 4 Other (likewise; default 0)\n"
    "  --extensions LIST    the extensions for --type-filter 4 (likewise)\n"
    "  --include GLOBS      only files matching one of the \";\"-separated globs (likewise): a glob\n"
    "                       meets the name, or with a \"/\" the path below DIR; \"src/\" takes every\n"
    "                       file below a folder src; \"!GLOB\" takes an earlier glob back; the type\n"
    "                       filter applies as well\n"
    "  --exclude GLOBS      leave out the files and folders matching the globs (likewise), such as\n"
    "                       \"node_modules/;*.min.js\"; an excluded folder is not entered\n"
    "  --no-ignore          do not leave out what Git ignores (likewise; by default every .gitignore,\n"
    "                       .git/info/exclude and the global excludes file apply, as git applies them)\n"
    "  --hidden             list hidden files and folders too (likewise; a leading dot, or the hidden mark)\n"
    "  --vcs-folders        enter .git, .hg and .svn folders too (likewise; never by default)\n"
    "  --max-size MB        leave out files larger than MB megabytes (likewise; default no limit)\n"
    "  --uncheck PATH       clear the check mark of the row PATH\n"
    "  --select PATH        select the row PATH (a preview takes the first selected row)\n"
    "  --preview            preview one file instead of running over all checked files\n"
    "  --dry-run            run without writing anything; print the statuses a run would give\n"
    "  --diff               print a unified diff of every changed file (statuses go to standard error)\n"
    "  --report FILE        write a JSON report of the run to FILE\n"
    "  --undo RECORD|last   undo the run of a run record (last: the newest); needs no --task\n"
    "  --no-record          run without a run record (such a run cannot be undone); without it, a run\n"
    "                       whose record cannot be made is refused before any file is written (exit 2)\n"
    "  --on-failure stop|continue   the answer to a failed backup or save (default stop)\n"
    "  --jobs N                     files worked on at once (default: the number of cores; 1 runs them in turn)\n"
    "  --encoding auto|utf-8|NAME   what files without a byte-order mark are read and written in, in place\n"
    "                               of the task's \"Encoding\": auto (default) detects it, utf-8 never does,\n"
    "                               NAME is one of windows-1250 ... windows-1258, ISO-8859-1 ... ISO-8859-16,\n"
    "                               KOI8-R, KOI8-U, Shift_JIS, EUC-JP, GB18030, Big5, EUC-KR\n"
    "  --find               list every match of the task's find texts in the checked files, one\n"
    "                       PATH:LINE:COLUMN:TEXT line per match as ripgrep's vimgrep form (LINE and\n"
    "                       COLUMN from 1, COLUMN in bytes of the line's UTF-8 form, TEXT the line, or\n"
    "                       of a line over 4,096 bytes the 4,096 around the match, with \u2026 where cut);\n"
    "                       a recipe lists every enabled step's matches; nothing is written\n"
    "  --count              find, and print PATH:N for every file with N lines that hold matches\n"
    "  --count-matches      find, and print PATH:N for every file with N matches\n"
    "  --json               find, and print one JSON object per match: path, line, column, end (the\n"
    "                       column after the match), match and text (of a long line the part that\n"
    "                       the line form prints, and textColumn, the column where it starts)\n"
    "  --color auto|always|never    colour the matches of --find (auto: when standard output is a terminal)\n"
    "  --help, --version\n"
    "\n"
    "Status lines are STATUS<TAB>PATH, one per row. A control character in a path printed there\n"
    "or in a message is written as \\t, \\n, \\r or \\xHH (\\x1b for ESC), so one row is one line;\n"
    "other bytes, backslashes included, are printed as they are (--report has every path exactly).\n"
    "A path that gives no row (a folder that cannot be read, a missing file, a pipe, a path too\n"
    "long) is named on standard error with the reason; the run goes on and ends with exit code 1.\n"
    "A --folder scan that left files out says how many, rule by rule, on standard error:\n"
    "DIR: 3,120 added; left out: 41,006 files and 2 folders ignored by Git, 1 version-control folder.\n"
    "A refusal repeats only the start of a long key, value or argument, ending it with \"\xE2\x80\xA6\".\n"
    "\n"
    "Ctrl+C (SIGINT), SIGTERM and SIGHUP stop a run as the window's Stop does: no new file is\n"
    "started, a file in flight is written whole or left as it was, and the statuses, the summary\n"
    "and the run record are written; a second one ends the program at once.\n"
    "\n"
    "A recipe makes several edits in one run, each file read once and saved once (one backup,\n"
    "one record entry, one diff), each step on the text the one before it made:\n"
    "  {\"MakeBackup\": true, \"Steps\": [{\"TaskKind\": \"Replace\", \"OldWord1\": \"a\", \"NewWord1\": \"b\"},\n"
    "                               {\"TaskKind\": \"Insert\", ..., \"Enabled\": false}]}\n"
    "A step holds the keys of one edit and its match options; the save options stand beside \"Steps\".\n"
    "\n"
    "Exit codes: 0 done, 1 stopped or a file could not be read or written, 2 refused or usage error.\n"
    "A find exits as rg and grep do: 0 when it found a match, 1 when it found none, 2 when a file could\n"
    "not be read, the find was stopped, refused or a usage error.\n";

namespace {

// Accepts exactly one digit, so an empty text, "03" and "+3" are all refused; "3" gives '3' - '0'
// = 3.
int TypeFilterNumber(const std::string& text)
{
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '4')
        return text[0] - '0';
    throw UsageError("--type-filter takes a number from 0 to 4");
}

double Megabytes(const std::string& text)
{
    double megabytes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), megabytes);
    if (error != std::errc() || end != text.data() + text.size() || !(megabytes > 0) || megabytes > 1e12)
        throw UsageError("--max-size takes a number of megabytes above 0");
    return megabytes;
}

std::size_t JobCount(const std::string& text)
{
    std::size_t jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    // from_chars stops at the first character that is no digit and still reports success, so "8x"
    // is caught only by comparing end with the end of the text. Empty, signed and overflowing
    // texts come back as errors, and 0 fails the lower limit.
    if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > 1024)
        throw UsageError("--jobs takes a whole number from 1 to 1024");
    return jobs;
}

EncodingChoice EncodingOption(const std::string& text)
{
    if (const std::optional<EncodingChoice> choice = EncodingChoiceNamed(text))
        return *choice;
    throw UsageError("--encoding takes auto, utf-8 or an encoding name (see --help), not " +
                     EscapeControls(CutForEcho(text)));
}

// The options that set how the --folder options after them scan; false for any other.
bool ScanOption(const std::string& argument, const std::function<const std::string&()>& value,
                FolderScanSettings& scan)
{
    if (argument == "--no-subfolders")
        scan.IncludeSubfolders = false;
    else if (argument == "--name-filter")
        scan.NameFilter = value();
    else if (argument == "--type-filter")
        scan.TypeFilter = TypeFilterNumber(value());
    else if (argument == "--extensions")
        scan.ExtensionList = value();
    else if (argument == "--include")
        scan.Exclusions.IncludePatterns = value();
    else if (argument == "--exclude")
        scan.Exclusions.ExcludePatterns = value();
    else if (argument == "--no-ignore")
        scan.Exclusions.GitIgnore = GitIgnoreRules::Disregard;
    else if (argument == "--hidden")
        scan.Exclusions.HiddenEntries = EntryChoice::Include;
    else if (argument == "--vcs-folders")
        scan.Exclusions.VersionControlFolders = EntryChoice::Include;
    else if (argument == "--max-size")
        scan.Exclusions.MaxFileMegabytes = Megabytes(value());
    else
        return false;
    return true;
}

ColourChoice ColourOption(const std::string& text)
{
    if (text == "auto")
        return ColourChoice::Auto;
    if (text == "always")
        return ColourChoice::Always;
    if (text == "never")
        return ColourChoice::Never;
    throw UsageError("--color takes auto, always or never");
}

// The options of a find; false for any other.
bool FindOption(const std::string& argument, const std::function<const std::string&()>& value, CommandLine& line)
{
    if (argument == "--color") {
        line.colour = ColourOption(value());
        return true;
    }
    if (argument != "--find" && argument != "--count" && argument != "--count-matches" && argument != "--json")
        return false;
    const FindForm form = argument == "--count"           ? FindForm::Count
                          : argument == "--count-matches" ? FindForm::CountMatches
                          : argument == "--json"          ? FindForm::Json
                                                          : FindForm::Lines;
    // --find names the find; --count, --count-matches or --json says what it prints.
    if (line.find && *line.find != FindForm::Lines && form != FindForm::Lines && form != *line.find)
        throw UsageError("only one of --count, --count-matches and --json can be given");
    if (!line.find || form != FindForm::Lines)
        line.find = form;
    return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    FolderScanSettings scan;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw UsageError(argument + " needs a value");
            return arguments[++i];
        };
        const auto addStep = [&](ListStep::Kind kind, const std::string& text) {
            line.steps.push_back({kind, text, scan});
        };

        if (optionsEnded || argument.rfind("--", 0) != 0) {
            addStep(ListStep::Kind::AddPath, argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--task") {
            line.taskFile = value();
            line.hasTask = true;
        } else if (argument == "--list") {
            addStep(ListStep::Kind::AddList, value());
        } else if (argument == "--folder") {
            addStep(ListStep::Kind::ScanFolder, value());
        } else if (ScanOption(argument, value, scan)) {
            // taken into the scan settings of the folders that follow
        } else if (argument == "--uncheck") {
            addStep(ListStep::Kind::Uncheck, value());
        } else if (argument == "--select") {
            addStep(ListStep::Kind::Select, value());
        } else if (argument == "--preview") {
            line.preview = true;
        } else if (argument == "--dry-run") {
            line.dryRun = true;
        } else if (argument == "--no-record") {
            line.noRecord = true;
        } else if (argument == "--diff") {
            line.diff = true;
        } else if (argument == "--report") {
            line.reportFile = value();
            if (line.reportFile.empty())
                throw UsageError("--report needs a file name");
        } else if (argument == "--undo") {
            line.undoRecord = value();
            if (line.undoRecord.empty())
                throw UsageError("--undo needs a run record or last");
        } else if (argument == "--jobs") {
            line.jobs = JobCount(value());
        } else if (argument == "--encoding") {
            line.encoding = EncodingOption(value());
        } else if (FindOption(argument, value, line)) {
            // a find instead of a run
        } else if (argument == "--on-failure") {
            const std::string& answer = value();
            if (answer != "stop" && answer != "continue")
                throw UsageError("--on-failure takes stop or continue");
            line.stopOnFailure = answer == "stop";
        } else {
            throw UsageError("unknown option " + EscapeControls(CutForEcho(argument)));
        }
    }
    return line;
}

void RefuseOptionsThatClash(const CommandLine& line)
{
    if (!line.undoRecord.empty()) {
        if (line.hasTask || !line.steps.empty() || line.preview || line.dryRun || line.diff || !line.reportFile.empty() ||
            line.find)
            throw UsageError("--undo takes no task, files or run options");
        return;
    }
    if (!line.hasTask)
        throw UsageError("--task FILE is required (see --help)");
    if (line.find && (line.preview || line.dryRun || line.diff || !line.reportFile.empty()))
        throw UsageError("--find, --count, --count-matches and --json cannot be combined with --preview, --dry-run, --diff or --report");
    if (line.preview && (line.dryRun || line.diff || !line.reportFile.empty()))
        throw UsageError("--preview cannot be combined with --dry-run, --diff or --report");
}

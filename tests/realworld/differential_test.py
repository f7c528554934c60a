#!/usr/bin/env python3
"""Runs edits over a generated web-project tree with quenbrook-cli and with GNU sed or
perl, and requires the same bytes in every file.

Usage: differential_test.py --cli PATH [--seed N] [--work DIR] [--keep] [--only NAME]

For each edit the tree (make_tree.py) is copied three times: quenbrook-cli edits the
first in place, the oracle the second, and the third receives
`quenbrook-cli --dry-run --diff` through `patch -p0 -d /`. The test requires:
  - every text file of the first copy equal, byte for byte, to the oracle's;
  - every binary file untouched, and shown "Skipped";
  - "Changed" for exactly the files whose bytes changed, "Unchange" for the others,
    the dry run's statuses equal to the run's, and the summary's count;
  - the patched copy equal to the first copy, with nothing added or left out.

The oracle for each file, by its bytes:
  - a NUL in the first 8,000 bytes and no UTF-16 mark: binary, no oracle; it must
    stay as it is.
  - no byte-order mark and only LF breaks (or none), or only CR LF breaks: GNU sed in
    the C locale, which edits bytes line by line as the editor does (a CR LF line
    holds its CR in sed, which no edit here looks at, except the inserted line's
    break).
  - anything else (UTF-8 with a mark, UTF-16 LE or BE, CR-only or mixed breaks):
    perl, which takes the mark off, decodes UTF-16 with Encode, splits the text at
    CR LF, LF and CR keeping each line's own break, edits the lines, and puts it back
    together. A UTF-8 file stays bytes: every find text is ASCII.
Letter-case changes are ASCII only, which the three tools agree on.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_tree  # noqa: E402

BINARY_WINDOW = 8000
UTF16_MARKS = (b"\xff\xfe", b"\xfe\xff")
INSERTED_LINE = "/* edited by the batch run */"
FAILURES_SHOWN = 12  # per edit: the first few say enough

PERL_ORACLE = r"""
use strict;
use warnings;
use Encode ();

our $codec;

# A text as the lines of this file hold it: characters for UTF-16, UTF-8 bytes otherwise.
sub as_file_text {
    my ($text) = @_;
    return $codec ? $text : Encode::encode('UTF-8', $text);
}

sub edit_lines {
    my ($lines) = @_;  # each [text, its own break]
    EDIT_LINES
}

local $/ = "\0";
open(my $list, '<:raw', $ARGV[0]) or die "$ARGV[0]: $!";
while (my $path = <$list>) {
    chomp $path;
    open(my $in, '<:raw', $path) or die "$path: $!";
    my $bytes = do { local $/; <$in> };
    close $in;
    my $mark = '';
    $codec = undef;
    if ($bytes =~ /^\xFF\xFE/) { ($mark, $codec) = ("\xFF\xFE", 'UTF-16LE') }
    elsif ($bytes =~ /^\xFE\xFF/) { ($mark, $codec) = ("\xFE\xFF", 'UTF-16BE') }
    elsif ($bytes =~ /^\xEF\xBB\xBF/) { $mark = "\xEF\xBB\xBF" }
    my $text = substr($bytes, length $mark);
    $text = Encode::decode($codec, $text, Encode::FB_CROAK) if $codec;
    my @pieces = split /(\r\n|\r|\n)/, $text, -1;
    my @lines;
    while (@pieces) {
        my $line = shift @pieces;
        my $break = @pieces ? shift @pieces : '';
        push @lines, [$line, $break] if $break ne '' || $line ne '';
    }
    edit_lines(\@lines);
    my $out = join '', map { $_->[0] . $_->[1] } @lines;
    $out = Encode::encode($codec, $out, Encode::FB_CROAK) if $codec;
    open(my $o, '>:raw', $path) or die "$path: $!";
    print $o $mark, $out;
    close $o or die "$path: $!";
}
"""


def substitute_each_line(expression):
    return "for my $line (@$lines) { $line->[0] =~ " + expression + " }"


@dataclass
class Edit:
    name: str
    task: dict
    sed_lf: list
    perl: str
    sed_crlf: list = None
    # Files the oracle must change, or leave alone: keeps the tree from drifting into a vacuous test.
    must_change: list = field(default_factory=list)
    must_keep: list = field(default_factory=list)


COLOR_FILES = ["assets/js/vendor.min.js", "assets/js/chunk-4.min.js", "assets/js/chunk-5.utf16le.js",
               "assets/js/chunk-6.utf16be.js", "assets/js/two lines.min.js", "assets/js/mac classic.min.js"]
NO_WORDS = ["assets/js/chunk-1.min.js", "assets/js/legacy.min.js", "assets/js/i18n.bundle.js"]

EDITS = [
    Edit("first occurrence per line",
         {"TaskKind": "Replace", "ReplaceKind": "Text", "OldText": "color", "NewText": "colour"},
         ["-e", "s/color/colour/"], substitute_each_line("s/color/colour/;"),
         must_change=COLOR_FILES, must_keep=NO_WORDS),
    Edit("every occurrence",
         {"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": "color", "NewWord1": "colour"},
         ["-e", "s/color/colour/g"], substitute_each_line("s/color/colour/g;"),
         must_change=COLOR_FILES, must_keep=NO_WORDS),
    Edit("every occurrence in any letter case",
         {"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": "color", "NewWord1": "colour", "MatchCase": False},
         ["-e", "s/color/colour/gI"], substitute_each_line("s/color/colour/gi;"),
         must_change=COLOR_FILES + NO_WORDS),  # their "Color" and "backgroundColor"
    Edit("every occurrence of a word beyond ASCII",
         {"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": "caf\u00e9", "NewWord1": "\u2615 Caf\u00e9"},
         ["-e", "s/caf\u00e9/\u2615 Caf\u00e9/g"],
         "my ($old, $new) = map { as_file_text($_) } (\"caf\\x{e9}\", \"\\x{2615} Caf\\x{e9}\");\n"
         "    for my $line (@$lines) { $line->[0] =~ s/\\Q$old\\E/$new/g }",
         must_change=["assets/js/characters across blocks.min.js", "locale/breaks across blocks utf16.txt"],
         must_keep=["assets/css/breaks across blocks.css"]),
    Edit("two word pairs in turn",
         {"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": "http://", "NewWord1": "https://",
          "OldWord2": "cdn.example.com", "NewWord2": "static.example.net"},
         ["-e", r"s|http://|https://|g", "-e", r"s|cdn\.example\.com|static.example.net|g"],
         substitute_each_line(r"s|http://|https://|g; $line->[0] =~ s|cdn\.example\.com|static.example.net|g;"),
         must_change=["assets/js/app.min.js", "assets/js/vendor.min.js.map"], must_keep=NO_WORDS),
    Edit("regular expression with groups",
         {"TaskKind": "Replace", "ReplaceKind": "Word", "RegularExpression": True,
          "OldWord1": r"([a-z]+)@([0-9]+)\.([0-9]+)", "NewWord1": "$1@v$2.$3"},
         ["-E", "-e", r"s/([a-z]+)@([0-9]+)\.([0-9]+)/\1@v\2.\3/g"],
         substitute_each_line(r"s/([a-z]+)@([0-9]+)\.([0-9]+)/$1\@v$2.$3/g;"),
         must_change=["assets/js/chunk-2.min.js", "assets/js/vendors~main.min.js"], must_keep=NO_WORDS),
    Edit("upper case of a group",
         {"TaskKind": "Replace", "ReplaceKind": "Word", "RegularExpression": True,
          "OldWord1": 'class="(btn[a-z-]*)"', "NewWord1": r'class="\U$1\E"'},
         ["-E", "-e", r's/class="(btn[a-z-]*)"/class="\U\1\E"/g'],
         substitute_each_line(r's/class="(btn[a-z-]*)"/class="\U$1\E"/g;'),
         must_change=["assets/js/chunk-3.min.js", "assets/css/theme.min.css"], must_keep=NO_WORDS),
    Edit("remove blank lines",
         {"TaskKind": "Replace", "ReplaceKind": "Line", "LineMode": "LineModeNone", "RemoveEmptyLines": True},
         ["-e", r"/^[\x00-\x20]*$/d"], r"@$lines = grep { $_->[0] !~ /^[\x00-\x20]*\z/ } @$lines;",
         must_change=["docs/blank only.md", "docs/blank last line.md"], must_keep=NO_WORDS),
    Edit("insert a first line",
         {"TaskKind": "Insert", "InsertMode": "InsertAtPosition", "InsertFrom": 2, "InsertPosition": 1,
          "InsertText": INSERTED_LINE},
         ["-e", "1i\\" + INSERTED_LINE], "my ($first) = grep { $_ ne '' } map { $_->[1] } @$lines;\n"
         "    unshift @$lines, ['" + INSERTED_LINE + "', $first // \"\\n\"] if @$lines;",
         sed_crlf=["-e", "1i\\" + INSERTED_LINE + "\\r"],
         must_change=NO_WORDS + ["assets/js/chunk-5.utf16le.js"], must_keep=["docs/empty.md", "docs/mark only.md"]),
]

# The oracles edit a file without a mark as its bytes: no encoding is detected.
SAVE_IN_PLACE = {"OverwriteOriginal": True, "MakeBackup": False, "Encoding": "utf-8"}


def is_binary(data):
    return b"\x00" in data[:BINARY_WINDOW] and not data.startswith(UTF16_MARKS)


def oracle_of(data):
    """'binary', 'sed-lf', 'sed-crlf' or 'perl', as the module's docstring explains."""
    if is_binary(data):
        return "binary"
    if data.startswith(UTF16_MARKS + (b"\xef\xbb\xbf",)):
        return "perl"
    crlf = data.count(b"\r\n")
    if data.count(b"\r") == 0:
        return "sed-lf"
    if crlf == data.count(b"\r") == data.count(b"\n"):
        return "sed-crlf"
    return "perl"


def all_files(root):
    found = []
    for folder, _, names in os.walk(root):
        found += [os.path.relpath(os.path.join(folder, name), root) for name in names]
    return sorted(found)


def read(root, path):
    with open(os.path.join(root, path), "rb") as f:
        return f.read()


def first_difference(a, b):
    for start in range(0, min(len(a), len(b)), 65536):
        if a[start:start + 65536] != b[start:start + 65536]:
            return next(i for i in range(start, start + 65536) if a[i:i + 1] != b[i:i + 1])
    return min(len(a), len(b))


def describe_difference(label_a, a, label_b, b):
    at = first_difference(a, b)
    around = slice(max(0, at - 24), at + 24)
    return (f"first differing byte offset {at} ({label_a} {len(a)} bytes, {label_b} {len(b)} bytes)\n"
            f"      {label_a}: {a[around]!r}\n      {label_b}: {b[around]!r}")


class EditRun:
    """One edit over three copies of the tree, and every failure it finds."""

    def __init__(self, edit, args, pristine, classes):
        self.edit = edit
        self.args = args
        self.pristine = pristine
        self.classes = classes
        self.failures = []
        self.work = tempfile.mkdtemp(prefix=edit.name.replace(" ", "-") + "-", dir=args.work)
        self.env = dict(os.environ, XDG_DATA_HOME=os.path.join(self.work, "data"), LC_ALL="C")

    def fail(self, text):
        self.failures.append(f"[{self.edit.name}] {text}")

    def copy(self, name):
        root = os.path.join(self.work, name)
        shutil.copytree(self.pristine, root, symlinks=True)
        return root

    def cli(self, root, *extra):
        with open(os.path.join(self.work, "task.json"), "w") as out:
            json.dump(dict(self.edit.task, **SAVE_IN_PLACE), out)
        command = [self.args.cli, "--task", os.path.join(self.work, "task.json"), "--type-filter", "3",
                   "--folder", root, *extra]
        try:
            return subprocess.run(command, capture_output=True, env=self.env, timeout=self.args.cli_timeout)
        except subprocess.TimeoutExpired:
            self.fail(f"quenbrook-cli {' '.join(extra) or 'run'} did not end within {self.args.cli_timeout} s")
            return None

    def statuses(self, text, root, where):
        """{relative path: status} from STATUS<TAB>PATH lines, and the summary line."""
        rows, summary = {}, None
        for line in text.decode("utf-8", "surrogateescape").splitlines():
            status, tab, path = line.partition("\t")
            if tab and os.path.isabs(path):
                rows[os.path.relpath(path, root)] = status
            elif line.startswith("Process done."):
                summary = line
        if summary is None:
            self.fail(f"no summary line in {where}")
        return rows, summary

    def run_oracle(self, root):
        groups = {}
        for path, kind in self.classes.items():
            groups.setdefault(kind, []).append(os.path.join(root, path))
        for kind in ("sed-lf", "sed-crlf"):
            if groups.get(kind):
                script = self.edit.sed_crlf if kind == "sed-crlf" and self.edit.sed_crlf else self.edit.sed_lf
                subprocess.run(["sed", "-i", *script, "--", *groups[kind]], check=True, env=self.env)
        if groups.get("perl"):
            program = os.path.join(self.work, "oracle.pl")
            with open(program, "w") as out:
                out.write(PERL_ORACLE.replace("EDIT_LINES", self.edit.perl))
            listing = os.path.join(self.work, "perl-files")
            with open(listing, "wb") as out:
                out.write(b"".join(os.fsencode(p) + b"\0" for p in groups["perl"]))
            subprocess.run(["perl", program, listing], check=True, env=self.env)

    def check_oracle_is_not_vacuous(self, expected):
        for path in self.edit.must_change:
            if expected[path] == read(self.pristine, path):
                self.fail(f"{path}: the oracle leaves it as it is, yet the tree means it to change (test defect)")
        for path in self.edit.must_keep:
            if expected[path] != read(self.pristine, path):
                self.fail(f"{path}: the oracle changes it, yet the tree means it to stay (test defect)")

    def check_statuses(self, rows, summary, expected, where):
        if set(rows) != set(self.classes):
            missing = sorted(set(self.classes) - set(rows))[:5]
            extra = sorted(set(rows) - set(self.classes))[:5]
            self.fail(f"{where}: rows are not the tree's files (missing {missing}, unknown {extra})")
        changed = 0
        for path, status in sorted(rows.items()):
            if path not in self.classes:
                continue
            if self.classes[path] == "binary":
                want = "Skipped"
            else:
                want = "Changed" if expected[path] != read(self.pristine, path) else "Unchange"
            changed += want == "Changed"
            if status != want:
                self.fail(f"{where}: {path}: status {status!r}, expected {want!r} ({self.classes[path]})")
        if summary and not summary.startswith(f"Process done. Modified: {changed},"):
            self.fail(f"{where}: summary {summary!r}, expected Modified: {changed}")

    def check_tree(self, root, label, expected, expected_label):
        present = all_files(root)
        if present != sorted(self.classes):
            extra = sorted(set(present) - set(self.classes))[:5]
            gone = sorted(set(self.classes) - set(present))[:5]
            self.fail(f"{label}: files added {extra}, files gone {gone}")
        for path in sorted(self.classes):
            if path not in present:
                continue
            got = read(root, path)
            if got != expected[path]:
                self.fail(f"{label}: {path} ({self.classes[path]}) differs from {expected_label}: "
                          + describe_difference(label, got, expected_label, expected[path]))

    def run(self):
        started = time.monotonic()
        edited, by_oracle, patched = self.copy("cli"), self.copy("oracle"), self.copy("patched")
        self.run_oracle(by_oracle)
        expected = {path: read(by_oracle, path) if kind != "binary" else read(self.pristine, path)
                    for path, kind in self.classes.items()}
        self.check_oracle_is_not_vacuous(expected)

        result = self.cli(edited)
        if result is not None:
            if result.returncode != 0:
                self.fail(f"quenbrook-cli exit code {result.returncode}: {result.stderr.decode(errors='replace')[:2000]}")
            rows, summary = self.statuses(result.stdout, edited, "run")
            self.check_statuses(rows, summary, expected, "run")
            self.check_tree(edited, "quenbrook-cli", expected, "oracle")

        # A run that hung would hang again: one timeout says it.
        dry = self.cli(patched, "--dry-run", "--diff") if result is not None else None
        if dry is not None:
            if dry.returncode != 0:
                self.fail(f"quenbrook-cli --dry-run --diff exit code {dry.returncode}")
            dry_rows, dry_summary = self.statuses(dry.stderr, patched, "dry run")
            self.check_statuses(dry_rows, dry_summary, expected, "dry run")
            applied = subprocess.run(["patch", "-p0", "-d", "/"], input=dry.stdout, capture_output=True)
            if applied.returncode != 0:
                said = (applied.stdout + applied.stderr).decode(errors="replace").splitlines()
                complaints = [line for line in said if not line.startswith("patching file")]
                self.fail(f"patch -p0 -d / failed (exit code {applied.returncode}):\n      "
                          + "\n      ".join(complaints[:20]))
            if result is not None:
                expected_run = {path: read(edited, path) for path in all_files(edited) if path in self.classes}
                self.check_tree(patched, "patched copy", dict(expected, **expected_run), "the run's result")

        counts = {status: list(rows.values()).count(status) for status in ("Changed", "Unchange", "Skipped")} \
            if result is not None else {}
        self.summary = (f"{'FAIL' if self.failures else 'ok  '} {self.edit.name}: {len(self.classes)} files, "
                        f"{counts}, {time.monotonic() - started:.1f} s")
        if not self.failures and not self.args.keep:
            shutil.rmtree(self.work)
        return self


def check_tools():
    version = subprocess.run(["sed", "--version"], capture_output=True, text=True).stdout
    if "GNU sed" not in version:
        sys.exit("differential_test: needs GNU sed as `sed`")
    for tool in ("perl", "patch"):
        if shutil.which(tool) is None:
            sys.exit(f"differential_test: needs {tool}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True, help="the quenbrook-cli program")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", help="folder for the copies (default: a new temporary folder)")
    parser.add_argument("--keep", action="store_true", help="keep every copy, not only a failing edit's")
    parser.add_argument("--only", action="append", help="run only the edit of this name (repeatable)")
    parser.add_argument("--cli-timeout", type=float, default=120, help="seconds one quenbrook-cli run may take")
    parser.add_argument("--parallel", type=int, default=max(1, min(len(EDITS), len(os.sched_getaffinity(0)) // 2)),
                        help="edits run at once")
    args = parser.parse_args()
    args.cli = os.path.abspath(args.cli)
    check_tools()
    if args.work:
        os.makedirs(args.work, exist_ok=True)
    args.work = tempfile.mkdtemp(prefix="quenbrook-realworld-", dir=args.work)

    pristine = os.path.join(args.work, "tree")
    make_tree.make_tree(pristine, args.seed)
    classes = {path: oracle_of(read(pristine, path)) for path in all_files(pristine)}
    print(f"tree of seed {args.seed}: " + ", ".join(
        f"{kind} {list(classes.values()).count(kind)}" for kind in ("sed-lf", "sed-crlf", "perl", "binary")))

    edits = [edit for edit in EDITS if not args.only or edit.name in args.only]
    if args.only and len(edits) != len(args.only):
        sys.exit(f"unknown edit in {args.only}; the edits are {[edit.name for edit in EDITS]}")
    with concurrent.futures.ThreadPoolExecutor(args.parallel) as pool:
        runs = list(pool.map(lambda edit: EditRun(edit, args, pristine, classes).run(), edits))

    for run in runs:
        print(run.summary)
    failed = [run for run in runs if run.failures]
    if failed:
        print(f"\nfailures (copies kept in {args.work}):")
        for run in failed:
            for failure in run.failures[:FAILURES_SHOWN]:
                print("  " + failure)
            if len(run.failures) > FAILURES_SHOWN:
                print(f"  [{run.edit.name}] ... and {len(run.failures) - FAILURES_SHOWN} more")
        return 1
    if not args.keep:
        shutil.rmtree(args.work)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env bash
# Checks the files the install adds against the validators and against the program
# itself: the desktop entry and the AppStream metadata validate, the manual page and
# the bash completion know every option `quenbrook-cli --help` names and no other,
# the completion offers the right words, and every file names the program's version.
# Usage: files_test.sh SOURCE_DIR QUENBROOK_CLI. Exit 77 means skipped.
set -uo pipefail
source_dir=$1
cli=$2
packaging=$source_dir/packaging
for tool in desktop-file-validate appstreamcli groff; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 77; }
done
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

desktop=$packaging/com.tolvarin.Quenbrook.desktop
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$packaging/com.tolvarin.Quenbrook.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
# A file manager's "Open With" offers the program for folders and text files, and hands it all of them.
grep -qx 'Exec=quenbrook %F' "$desktop" || fail "the desktop entry does not start quenbrook on %F"
for type in inode/directory text/plain text/html; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not take $type"
done

for page in quenbrook-cli.1 quenbrook.1; do
  out=$(groff -man -ww -z -Tutf8 "$packaging/$page" 2>&1)
  [ -z "$out" ] || fail "groff warns on $page: $out"
done

help_options=$("$cli" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$help_options" ] || fail "--help names no option"
completion=$packaging/quenbrook-cli.bash-completion
completion_options=$(sed -n "/compgen -W '--/,/' -- \"\$cur\"/p" "$completion" | grep -o -- '--[a-z][a-z-]*' | sort -u)
missing=$(comm -23 <(echo "$help_options") <(echo "$completion_options"))
[ -z "$missing" ] || fail "the completion lacks:" $missing
extra=$(comm -13 <(echo "$help_options") <(echo "$completion_options"))
[ -z "$extra" ] || fail "the completion offers options --help does not name:" $extra
# The manual page spells options with escaped dashes.
manual_options=$(grep -o -- '\\-\\-[a-z][a-z\\-]*' "$packaging/quenbrook-cli.1" | sed 's/\\-/-/g' | sort -u)
missing=$(comm -23 <(echo "$help_options") <(echo "$manual_options"))
[ -z "$missing" ] || fail "the manual page lacks:" $missing
extra=$(comm -13 <(echo "$help_options") <(echo "$manual_options"))
[ -z "$extra" ] || fail "the manual page names options --help does not:" $extra

version=$("$cli" --version | sed -n 's/^quenbrook-cli //p')
[ -n "$version" ] || fail "no version from --version"
for page in quenbrook-cli.1 quenbrook.1; do
  grep -q "^\.TH .* \"Quenbrook $version\"" "$packaging/$page" || fail "$page is not of version $version"
done
newest=$(grep -o '<release version="[^"]*"' "$packaging/com.tolvarin.Quenbrook.metainfo.xml" | head -n 1)
[ "$newest" = "<release version=\"$version\"" ] || fail "the metainfo's newest release is $newest, not $version"

# What the completion offers after each command line, in a folder of one file and one folder.
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/dir1" && touch "$scratch/data.json" "$scratch/deck.txt"
complete_words() {
  (
    cd "$scratch" || exit 1
    compopt() { :; }  # only bash's own completion may call it
    source "$completion"
    read -r -a COMP_WORDS <<<"quenbrook-cli $1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _quenbrook_cli
    ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
  )
}
while IFS='|' read -r line expected; do
  got=$(complete_words "$line")
  [ "$got" = "$expected" ] || fail "completing '$line': got '$got', expected '$expected'"
done <<'CASES'
--on-failure |continue stop 
--type-filter |0 1 2 3 4 
--dry|--dry-run 
--no|--no-ignore --no-record --no-subfolders 
--undo |data.json deck.txt dir1 last 
--folder d|dir1 
--task d|data.json dir1 
--report d|data.json deck.txt dir1 
--jobs |
d|data.json deck.txt dir1 
--task t.json -- --d|
CASES

[ "$failures" -eq 0 ] && echo "packaging files: all checks passed"
[ "$failures" -eq 0 ]

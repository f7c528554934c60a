#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks it with lintian, installs it
# into a scratch root (dpkg -x), or for real when run as root in CI, and checks what
# it installed: the command line's version and one run with its undo, the desktop
# entry, the metadata, the icons, the manual pages, the guide, and the window started
# on a folder under a virtual X server, where xvfb-run and xdotool are present.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
installed_for_real=no
cleanup() {
  [ "$installed_for_real" = yes ] && DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quenbrook >/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

rm -f "$build"/quenbrook_*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log") || { cat "$scratch/cpack.log"; fail "cpack"; }
package=$(echo "$build"/quenbrook_*.deb)
[ -f "$package" ] || fail "no package in $build"
version=$(dpkg-deb -f "$package" Version)
depends=$(dpkg-deb -f "$package" Depends)
echo "package: $(basename "$package"), depends: $depends"
# The dependencies come from the binaries' libraries, not from a list kept by hand.
for library in libc6 libqt6widgets6 libpcre2-16-0; do
  [[ $depends == *"$library"* ]] || fail "the package does not depend on $library"
done

# Root is told it should not run lintian; that notice is all it prints there.
lintian --fail-on error,warning "$package" 2> >(grep -v "running with root privileges" >&2) ||
  fail "lintian"
echo "lintian: no errors, no warnings"

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" >/dev/null
  installed_for_real=yes
  root=
  [ "$(dpkg-query -W -f='${Version}' quenbrook)" = "$version" ] || fail "dpkg does not list quenbrook $version"
else
  dpkg -x "$package" "$scratch/root"
  root=$scratch/root
fi
echo "installed into ${root:-/}"

cli=$root/usr/bin/quenbrook-cli
[ "$("$cli" --version)" = "quenbrook-cli $version" ] || fail "quenbrook-cli --version: $("$cli" --version)"

# One run over a folder and its undo, with the run's record in a home of its own;
# GNU sed says what the edited files hold.
home=$scratch/home
mkdir -p "$home" "$scratch/site/sub"
printf 'Copyright 2025 Quenbrook\r\nline two\r\n' >"$scratch/site/index.html"
printf '<p>Copyright 2025</p>\n<p>Copyright 2025 again</p>' >"$scratch/site/sub/page.htm"
printf 'nothing to change\n' >"$scratch/site/sub/other.html"
cp -r "$scratch/site" "$scratch/original"
printf '{"TaskKind": "Replace", "ReplaceKind": "Word", "OldWord1": "2025", "NewWord1": "2026"}\n' >"$scratch/task.json"
(cd "$scratch" && HOME=$home XDG_DATA_HOME= "$cli" --task task.json --folder site) >"$scratch/run.out" ||
  fail "the run: $(cat "$scratch/run.out")"
sort "$scratch/run.out" >"$scratch/run.sorted"
printf '%s\n' "Changed	$scratch/site/index.html" "Changed	$scratch/site/sub/page.htm" \
  "Process done. Modified: 2, Unchanged: 1" "Unchange	$scratch/site/sub/other.html" | sort >"$scratch/run.expected"
diff "$scratch/run.expected" "$scratch/run.sorted" || fail "the run's statuses"
for file in index.html sub/page.htm sub/other.html; do
  sed 's/2025/2026/g' "$scratch/original/$file" | cmp - "$scratch/site/$file" || fail "the run wrote $file wrong"
done
HOME=$home XDG_DATA_HOME= "$cli" --undo last >"$scratch/undo.out" || fail "the undo: $(cat "$scratch/undo.out")"
diff -r "$scratch/original" "$scratch/site" || fail "the undo left the folder changed"
echo "quenbrook-cli $version: a run of 2 changed files and its undo"

share=$root/usr/share
out=$(desktop-file-validate "$share/applications/com.tolvarin.Quenbrook.desktop" 2>&1) && [ -z "$out" ] ||
  fail "desktop-file-validate: $out"
appstreamcli validate --no-net "$share/metainfo/com.tolvarin.Quenbrook.metainfo.xml" || fail "appstreamcli validate"
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/com.tolvarin.Quenbrook.png
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon: $(file "$icon")"
done
[ -s "$share/icons/hicolor/scalable/apps/com.tolvarin.Quenbrook.svg" ] || fail "no scalable icon"
for page in quenbrook-cli quenbrook; do
  out=$(zcat "$share/man/man1/$page.1.gz" | groff -man -ww -z -Tutf8 2>&1) && [ -z "$out" ] || fail "$page.1: $out"
done
[ -f "$share/doc/quenbrook/help/index.html" ] || fail "no guide in share/doc/quenbrook"
[ -f "$share/bash-completion/completions/quenbrook-cli" ] || fail "no bash completion"
echo "desktop entry, metadata, icons, manual pages, guide and completion: valid"

if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "window: not started (xvfb-run or xdotool missing)"
  exit 0
fi
# The window started on a folder opens the folder scan dialog on it; Return loads it,
# and the window then closes when told to, which it could not while the dialog stood.
HOME=$home XDG_DATA_HOME= XDG_CONFIG_HOME= QUENBROOK_CLOSE_AFTER_MS=8000 \
  xvfb-run -a -n $(($$ % 400 + 500)) -s "-screen 0 1024x768x24 -noreset" sh -c '
    timeout 60 "$1" "$2" & pid=$!
    for attempt in $(seq 1 50); do
      id=$(xdotool search --onlyvisible --name "^Load files from folder\$" 2>/dev/null | head -n 1)
      [ -n "$id" ] && break
      sleep 0.2
    done
    [ -n "$id" ] || { echo "no folder scan dialog"; kill $pid; exit 1; }
    sleep 0.5
    xdotool key --window "$id" Return
    wait $pid
' window "$root/usr/bin/quenbrook" "$scratch/site" || fail "the window on a folder"
echo "window: started on a folder, its scan dialog shown and loaded, closed cleanly"

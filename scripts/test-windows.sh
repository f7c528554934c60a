#!/usr/bin/env bash
# Cross-builds the engine, quenbrook-cli and their tests for 64-bit Windows with
# MinGW-w64 and runs the tests under wine, in a prefix of its own inside the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QUENBROOK_WINDOWS_BUILD:-build-windows}
started=$SECONDS

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DQUENBROOK_BUILD_UI=OFF -DQUENBROOK_BUILD_TESTS=ON -DQUENBROOK_WERROR="${QUENBROOK_WERROR:-OFF}" "${launcher[@]}"
cmake --build "$build" -j"$(nproc)"
built=$SECONDS

# Never the user's ~/.wine: a prefix made once per build folder, with no display and no noise.
case "$build" in
  /*) export WINEPREFIX="$build/wine-prefix" ;;
  *) export WINEPREFIX="$PWD/$build/wine-prefix" ;;
esac
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# A locale every machine has: file names reach Linux as UTF-8, and Windows' ANSI code page
# is 1252, which the tests' code-page bytes are written for.
export LC_ALL=C.UTF-8
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1
fi
wineserver --wait
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=$?
wineserver --kill 2>/dev/null || true
echo "Windows build: $((built - started)) s, tests under wine: $((SECONDS - built)) s"
exit "$status"

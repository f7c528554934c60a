#!/usr/bin/env bash
# Installs what is missing, builds Quenbrook with its tests and runs every test:
# the Release build, the engine again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the engine and the command line under
# ThreadSanitizer, each fuzz target for a bounded time, then the engine's and
# the command line's tests cross-built for Windows, under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"
# A warning fails every build here and the Windows one once every file builds without one
# (run/row_job.cpp and run/parallel_rows.cpp still warn).
export QUENBROOK_WERROR=ON
werror=-DQUENBROOK_WERROR=$QUENBROOK_WERROR

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUENBROOK_BUILD_TESTS=ON "$werror"
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# Debug keeps the asserts live; the window is left out, its tests run above.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUENBROOK_SANITIZE=ON -DQUENBROOK_BUILD_UI=OFF \
  -DQUENBROOK_BUILD_TESTS=ON "$werror"
cmake --build build-sanitize -j"$jobs"
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# Runs are multi-threaded: a data race reported here fails its test. Optimised, as
# ThreadSanitizer slows every memory access; the asserts stay live.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-g -O1" \
  -DQUENBROOK_TSAN=ON -DQUENBROOK_BUILD_UI=OFF -DQUENBROOK_BUILD_TESTS=ON "$werror"
cmake --build build-tsan -j"$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir build-tsan --output-on-failure -j"$jobs"

# -O1 keeps the fuzzers quick while the asserts stay live.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" \
  -DQUENBROOK_BUILD_FUZZ=ON -DQUENBROOK_BUILD_UI=OFF -DQUENBROOK_BUILD_TESTS=OFF "$werror"
cmake --build build-fuzz -j"$jobs"
ctest --test-dir build-fuzz --output-on-failure -j"$jobs"

bash scripts/test-windows.sh

# The Debian package of the Release build: lintian, an install (into a scratch root, or
# the system's own when CI runs as root) and a check of everything it installed.
bash tests/packaging/package_test.sh build

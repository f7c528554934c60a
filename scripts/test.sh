#!/usr/bin/env bash
# Installs what is missing, builds Quenbrook with its tests and runs every test, then
# the engine's and the command line's tests cross-built for Windows, under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUENBROOK_BUILD_TESTS=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/test-windows.sh

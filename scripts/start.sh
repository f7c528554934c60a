#!/usr/bin/env bash
# Installs what is missing, builds Quenbrook in Release and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUENBROOK_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)"
if [ -x build/ui/quenbrook ]; then
  exec build/ui/quenbrook "$@"
fi
exec build/cli/quenbrook-cli --help

#!/usr/bin/env bash
# Installs the Debian packages Quenbrook builds, tests and benchmarks with; only
# what is missing, so a machine that has them all is left alone.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  clang libclang-rt-14-dev
  qt6-base-dev nlohmann-json3-dev libpcre2-dev libssl-dev libxxhash-dev libdtl-dev
  libgtest-dev libgmock-dev libbenchmark-dev ripgrep libicu-dev patch perl
  xvfb xauth x11-utils xdotool shared-mime-info
  locales
  git
  g++-mingw-w64-x86-64-posix wine wine64
  # Packaging: CPack's dependency scan (dpkg-shlibdeps, file), the icon renderer, and the
  # checks of the package and of what it installs.
  dpkg-dev file librsvg2-bin lintian desktop-file-utils appstream groff-base
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  maybe_sudo=()
  [ "$(id -u)" -ne 0 ] && maybe_sudo=(sudo)
  "${maybe_sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${maybe_sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

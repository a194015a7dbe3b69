#!/usr/bin/env bash
# Builds the programs with the distribution's hardening (QX_HARDEN: the flags of
# dpkg-buildflags) in build/package-build and packs them, with their manual pages,
# shell completions and examples, into a Debian package in build/. Install it with
#   sudo apt install ./build/quillex-tools_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
tree=build/package-build
echo "== Configuring the package's build in $tree"
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_HARDEN=ON >/dev/null
echo "== Building"
cmake --build "$tree" -j "$(nproc)" --target packaged
echo "== Packing"
cpack --config "$tree/CPackConfig.cmake" -G DEB -B "$PWD/build"

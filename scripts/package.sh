#!/usr/bin/env bash
# Builds the programs in build/ and packs them, with their manual pages, shell
# completions and examples, into a Debian package in build/. Install it with
#   sudo apt install ./build/quillex-tools_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== Configuring the build in build/"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "== Building"
cmake --build build -j "$(nproc)"
echo "== Packing"
(cd build && cpack -G DEB)

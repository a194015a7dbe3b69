#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian machine (run as root).
set -euo pipefail
need=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libtermkey-dev libncurses-dev libgtest-dev
      libbenchmark-dev tmux strace time dpkg-dev file lintian man-db mandoc bash-completion
      libcairo2-dev libfontconfig-dev libfreetype-dev libpaper-dev fonts-dejavu-core
      poppler-utils qpdf python3 chromium enscript ghostscript devscripts
      cmark pandoc python3-html5lib libunistring-dev acl attr)
missing=()
for p in "${need[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Builds the Debian package as scripts/package.sh does, with the distribution's
# hardening (QX_HARDEN), in BUILD_DIR/package-build (kept, so that a later run builds
# only what changed), packs it with cpack, unpacks it into a scratch root, checks what
# it holds, that lintian finds no error and no lack of hardening in it and that
# hardening-check passes every program, and runs the unpacked programs on the bundled
# examples: their results must be those of the plain build in BUILD_DIR, byte for byte.
#   debian_package.sh BUILD_DIR SOURCE_DIR [CMAKE_OPTIONS...]
# CMAKE_OPTIONS configure the package's build (the plain build's generator, build type,
# warnings as errors).
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shift 2

for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-buildflags lintian hardening-check; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (bash scripts/setup.sh installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A file left in examples/ that the project does not keep, as running the examples in
# place leaves guide.prn there: the package must not take it.
stray=$source/examples/qxfmt/.stray-$$.prn
trap 'rm -rf "$work" "$stray"' EXIT
echo "not an example" >"$stray"

# The package's build.
tree=$build/package-build
if ! { cmake -S "$source" -B "$tree" "$@" -DQX_HARDEN=ON &&
  cmake --build "$tree" -j "${QX_PACKAGE_JOBS:-2}" --target packaged; } >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  echo "the package's build failed" >&2
  exit 1
fi

# The package.
if ! cpack --config "$tree/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
debs=("$work"/pkg/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "cpack made no single .deb" >&2; exit 1; }
deb=${debs[0]}
name=$(dpkg-deb -f "$deb" Package)
echo "== $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Section Priority Maintainer Depends

# The dependencies found by dpkg-shlibdeps: at least the C library.
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* ]] || fail "Depends lacks what the programs link: '$depends'"

# The scratch root.
root=$work/root
dpkg-deb -x "$deb" "$root"
doc=$root/usr/share/doc/$name
for f in copyright changelog.gz; do
  [[ -f $doc/$f ]] || fail "no /usr/share/doc/$name/$f"
done
# The examples are the files of examples/ that git tracks (its .gitignore files aside),
# each as it is there, and nothing else.
[[ ! -e $doc/examples/qxfmt/$(basename "$stray") ]] || fail "a stray file of examples/ is packaged"
(cd "$doc/examples" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/packaged"
if tracked=$(git -C "$source" ls-files -- examples 2>/dev/null) && [[ -n $tracked ]]; then
  sed -e 's|^examples/||' -e '/\(^\|\/\)\.gitignore$/d' <<<"$tracked" | LC_ALL=C sort >"$work/tracked"
  diff "$work/tracked" "$work/packaged" >&2 ||
    fail "the packaged examples (>) are not the tracked files of examples/ (<)"
fi
while IFS= read -r f; do
  cmp -s "$source/examples/$f" "$doc/examples/$f" || fail "examples/$f differs from its packaged copy"
done <"$work/packaged"

# Every page of man/ is installed compressed, and every program has one.
for page in "$source"/man/*.1; do
  [[ -f $root/usr/share/man/man1/$(basename "$page").gz ]] || fail "$(basename "$page") not installed"
done
programs=()
for bin in "$root"/usr/bin/*; do
  p=$(basename "$bin")
  programs+=("$p")
  [[ -f $root/usr/share/man/man1/$p.1.gz ]] || fail "$p has no manual page"
  [[ -x $build/$p ]] || fail "$p is installed but not in the build folder"
done
[[ ${#programs[@]} -gt 0 ]] || fail "no program in /usr/bin"
# The shell completions, when the build installs some, are in the package too.
if [[ -d $source/completion ]]; then
  ls "$root"/usr/share/bash-completion/completions/* >/dev/null 2>&1 ||
    fail "no shell completion in /usr/share/bash-completion/completions"
fi
echo "programs: ${programs[*]}"
# What `apt show` says of the package names every program it installs.
description=$(dpkg-deb -f "$deb" Description)
for p in "${programs[@]}"; do
  grep -qw -- "$p" <<<"$description" || fail "the package description does not mention $p"
done

# Runs a program without a controlling terminal (headless), stdin empty.
headless() { setsid -w "$@" </dev/null; }

# Every installed program runs (its libraries are found) and says what the build's does.
for p in "${programs[@]}"; do
  got=$(headless "$root/usr/bin/$p" --version 2>&1) || fail "$p --version failed: $got"
  want=$(headless "$build/$p" --version 2>&1) || true
  [[ $got == "$want" ]] || fail "$p --version: '$got', the build's: '$want'"
done

# The bundled examples, run from the installed copy by the installed programs and from
# the source tree by the build's programs.
run_examples() { # BIN_DIR EXAMPLES_DIR OUT_DIR
  local bin=$1 ex=$2 out=$3
  mkdir -p "$out/qxfmt" "$out/qxdoc"
  cp -r "$ex/qxfmt/." "$out/qxfmt/"
  cp -r "$ex/qxdoc/." "$out/qxdoc/"
  (cd "$out/qxfmt" && headless "$bin/qxfmt" guide.txt >guide.prn)
  (cd "$out/qxdoc" && headless "$bin/qxkeys" compile my-keys.txt -o qx.key &&
    headless "$bin/qxdoc" outline.txt >reference.txt &&
    headless "$bin/qxhelp" decompile QX.HLP -o decompiled.src)
}
run_examples "$root/usr/bin" "$doc/examples" "$work/installed" || fail "installed programs failed on the examples"
run_examples "$build" "$source/examples" "$work/built" || fail "build's programs failed on the examples"
for f in qxfmt/guide.prn qxfmt/guide.toc qxdoc/qx.key qxdoc/reference.txt qxdoc/decompiled.src; do
  if [[ ! -s $work/built/$f ]]; then
    fail "$f: the build's programs wrote nothing"
  elif ! cmp "$work/installed/$f" "$work/built/$f"; then
    fail "$f differs between the installed and the build's programs"
  fi
done

# lintian: no error, and nothing of hardening; its warnings and notes are shown.
echo "== lintian"
lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 || fail "lintian reports an error"
cat "$work/lintian.log"
! grep -q ' hardening-' "$work/lintian.log" || fail "lintian finds hardening missing"

# Every program has each protection hardening-check looks for. Control flow protection
# only where the distribution's flags ask for it: where they do not, the C library's own
# start files lack its marks and no program linked with them can have it.
echo "== hardening-check"
skip=()
DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CFLAGS | grep -q -- -fcf-protection ||
  skip=(--nocfprotection)
for p in "${programs[@]}"; do
  if ! report=$(hardening-check "${skip[@]}" "$root/usr/bin/$p" 2>&1) ||
    grep -v '(ignored)' <<<"$report" | grep -q ': no'; then
    fail "hardening-check: $report"
  fi
  echo "$p: $(grep -c ': yes' <<<"$report") protections"
done

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package ok"

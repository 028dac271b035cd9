#!/bin/bash
# Installs the build into a temporary prefix and checks what it holds: both programs, libbwcc,
# a desktop entry for each; wblokka-bwcc bound to libbwcc at load time, unable to start
# without it. Keeps nothing.

# Usage: check_install.sh BUILD_DIR LIBDIR LIBBWCC_SONAME
# LIBDIR is the library folder below the prefix; LIBBWCC_SONAME the name the loader looks for.
set -euo pipefail

BUILD_DIR=$1
LIBDIR=$2
SONAME=$3

PREFIX=$(mktemp -d /tmp/wblokka-install-XXXXXX)
trap 'rm -rf "$PREFIX"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

needs() {
  readelf -d "$1" | grep -F "(NEEDED)" | grep -qF "[$2]"
}

cmake --install "$BUILD_DIR" --prefix "$PREFIX" >/dev/null

for file in bin/wblokka bin/wblokka-bwcc "$LIBDIR/$SONAME" \
  share/applications/wblokka.desktop share/applications/wblokka-bwcc.desktop; do
  [[ -e $PREFIX/$file ]] || fail "not installed: $file"
done
grep -qx 'Exec=wblokka %f' "$PREFIX/share/applications/wblokka.desktop" ||
  fail "wblokka.desktop does not start wblokka"
grep -qx 'Exec=wblokka-bwcc %f' "$PREFIX/share/applications/wblokka-bwcc.desktop" ||
  fail "wblokka-bwcc.desktop does not start wblokka-bwcc"

needs "$PREFIX/bin/wblokka-bwcc" "$SONAME" || fail "wblokka-bwcc does not need $SONAME"
if needs "$PREFIX/bin/wblokka" "$SONAME"; then fail "wblokka needs $SONAME"; fi

# The installed program finds the installed library by itself.
unset LD_LIBRARY_PATH
RESOLVED=$(ldd "$PREFIX/bin/wblokka-bwcc" | awk -v so="$SONAME" '$1 == so { print $3 }')
[[ $RESOLVED -ef $PREFIX/$LIBDIR/$SONAME ]] ||
  fail "wblokka-bwcc binds $SONAME to '$RESOLVED', not to the installed library"

# Without the library the loader refuses the program before it runs; the offscreen platform
# keeps a program that did start from needing a display, and timeout ends it.
mv "$PREFIX/$LIBDIR/$SONAME" "$PREFIX/moved-away.so"
STATUS=0
ERRORS=$(QT_QPA_PLATFORM=offscreen timeout 20 "$PREFIX/bin/wblokka-bwcc" 2>&1 >/dev/null) ||
  STATUS=$?
[[ $STATUS -eq 127 ]] || fail "exit status $STATUS without the library, not the loader's 127"
[[ $ERRORS == *"error while loading shared libraries: $SONAME"* ]] ||
  fail "not the loader's error: $ERRORS"
echo "PASS"

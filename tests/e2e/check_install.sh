#!/bin/bash
# Installs the build into a temporary prefix and checks what it holds: the three programs and
# their manual pages, the bash and zsh completions, libbwcc in its private folder only, a valid
# desktop entry for each window program (only wblokka's handling text files), the icon at each
# theme size, valid metadata; wblokka-bwcc bound to libbwcc at load time, unable to start
# without it. Keeps nothing.

# Usage: check_install.sh BUILD_DIR LIBDIR LIBBWCC_SONAME
# LIBDIR is libbwcc's private folder below the prefix; LIBBWCC_SONAME the name the loader
# looks for.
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

for file in bin/wblokka bin/wblokka-bwcc bin/blokka "$LIBDIR/$SONAME" \
  share/applications/wblokka.desktop share/applications/wblokka-bwcc.desktop \
  share/man/man1/blokka.1.gz share/man/man1/wblokka.1.gz share/man/man1/wblokka-bwcc.1.gz \
  share/icons/hicolor/scalable/apps/wblokka.svg share/metainfo/io.github.wblokka.wblokka.metainfo.xml \
  share/doc/wblokka/LICENSE \
  share/bash-completion/completions/blokka share/zsh/site-functions/_blokka; do
  [[ -e $PREFIX/$file ]] || fail "not installed: $file"
done

# The library is private: no copy, and no development link, where every program would find it.
PUBLIC=$(find "$PREFIX" -name 'libbwcc*' ! -path "$PREFIX/$LIBDIR/*")
[[ -z $PUBLIC ]] || fail "libbwcc outside $LIBDIR: $PUBLIC"
[[ ! -e $PREFIX/$LIBDIR/libbwcc.so ]] || fail "libbwcc.so development link installed"

# Each theme size really is that size, and enlarging added no colours: a blurred scaling would.
DESIGN_COLOURS=$(identify -format '%k' "$PREFIX/share/icons/hicolor/32x32/apps/wblokka.png")
for size in 16 24 32 48 64 128 256; do
  png=$PREFIX/share/icons/hicolor/${size}x${size}/apps/wblokka.png
  [[ -e $png ]] || fail "not installed: icon ${size}x${size}"
  [[ $(identify -format '%wx%h' "$png") == "${size}x${size}" ]] || fail "icon ${size}x${size} has another size"
  if ((size > 32)); then
    [[ $(identify -format '%k' "$png") == "$DESIGN_COLOURS" ]] ||
      fail "icon ${size}x${size} has colours the design has not"
  fi
done
grep -qx 'Exec=wblokka %f' "$PREFIX/share/applications/wblokka.desktop" ||
  fail "wblokka.desktop does not start wblokka"
grep -qx 'Exec=wblokka-bwcc %f' "$PREFIX/share/applications/wblokka-bwcc.desktop" ||
  fail "wblokka-bwcc.desktop does not start wblokka-bwcc"
# One "Open with" choice for a text file: the styled program keeps only its menu entry.
grep -qx 'MimeType=text/plain;' "$PREFIX/share/applications/wblokka.desktop" ||
  fail "wblokka.desktop does not handle text files"
if grep -q '^MimeType=' "$PREFIX/share/applications/wblokka-bwcc.desktop"; then
  fail "wblokka-bwcc.desktop claims file types"
fi
desktop-file-validate "$PREFIX"/share/applications/*.desktop || fail "desktop entries not valid"
appstreamcli validate --no-net --pedantic \
  "$PREFIX/share/metainfo/io.github.wblokka.wblokka.metainfo.xml" >/dev/null ||
  fail "AppStream metadata not valid"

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

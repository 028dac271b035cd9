#!/bin/bash
# Installs the build under /usr into a temporary folder and checks it against the split into
# Debian packages: each installed file goes into exactly one package (or is listed in
# debian/not-installed), each line of a debian/*.install file takes some file, and the
# command's package loads no Qt, X or OpenGL library, so that installing it pulls none. Keeps
# nothing.

# Usage: check_package_split.sh BUILD_DIR SOURCE_DIR LIBDIR [UNBUILT_PACKAGE...]
# LIBDIR is the library folder below the prefix, where the packages say lib/<multiarch>.
# UNBUILT_PACKAGE: a package whose files this build does not make (the Python module is not
# built everywhere), so its list is not checked.
set -euo pipefail

BUILD_DIR=$1
DEBIAN=$2/debian
LIBDIR=$3
UNBUILT=" ${*:4} "

WORK=$(mktemp -d /tmp/wblokka-split-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
ROOT=$WORK/root
FILES=$WORK/files

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR=$ROOT cmake --install "$BUILD_DIR" --prefix /usr >/dev/null

# owner[FILE]: the package that takes FILE ("-" for not installed on purpose).
declare -A owner
# claim PACKAGE LIST_FILE: gives PACKAGE the installed files that LIST_FILE's lines name.
claim() {
  local package=$1 list=$2 line pattern file found name
  name=$(basename "$list")
  while read -r line; do
    [[ -z $line || $line == \#* ]] && continue
    pattern=${line//lib\/\$\{DEB_HOST_MULTIARCH\}/$LIBDIR}
    found=0
    # Unquoted: the line's * match as dh_install's do.
    # shellcheck disable=SC2053
    while read -r file; do
      [[ $file == $pattern || $file == $pattern/* ]] || continue
      found=1
      [[ -z ${owner[$file]:-} ]] || fail "$file in both ${owner[$file]} and $package"
      owner[$file]=$package
    done <"$FILES"
    ((found)) || fail "$name: '$line' takes no installed file"
  done <"$list"
}

(cd "$ROOT" && find . ! -type d | sed 's|^\./||' | sort) >"$FILES"
[[ -s $FILES ]] || fail "nothing installed"

for list in "$DEBIAN"/*.install; do
  package=$(basename "$list" .install)
  [[ $UNBUILT == *" $package "* ]] && continue
  claim "$package" "$list"
done
claim - "$DEBIAN/not-installed"

while read -r file; do
  [[ -n ${owner[$file]:-} ]] || fail "$file is installed but in no package"
done <"$FILES"

# The command's package: no library of the window programs, directly or through another.
for file in "${!owner[@]}"; do
  [[ ${owner[$file]} == blokka ]] || continue
  head -c 4 "$ROOT/$file" | grep -q ELF || continue
  LOADED=$(ldd "$ROOT/$file" | awk '{ print $1 }')
  if grep -E '^lib(Qt|X|xcb|GL|EGL|gtk|gdk)' <<<"$LOADED"; then
    fail "$file of the package blokka loads the libraries above"
  fi
done
echo "PASS"

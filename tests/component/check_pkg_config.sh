#!/bin/sh
# Installs the library's components into a temporary prefix, finds them there through
# pkg-config, and builds the manual page's example with them alone; the example's output must
# be the command's. Also checks that the library exports its interface and nothing else.
# Usage: check_pkg_config.sh BUILD_DIR MAN_PAGE BLOKKA_COMMAND INPUT [LINK_FLAGS]
# LINK_FLAGS: what a program linked with the build's libraries needs besides pkg-config's flags
# (a sanitizer build's runtime, which must come first).
set -eu
build=$1 page=$2 blokka=$3 input=$4 linkFlags=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for component in libblokka libblokka-dev; do
  cmake --install "$build" --prefix "$work/usr" --component "$component" >/dev/null
done
pc=$(find "$work/usr" -name blokka.pc)
[ -n "$pc" ] || { echo "blokka.pc was not installed"; exit 1; }
flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --define-variable=prefix="$work/usr" \
  --cflags --libs blokka)

# The example between .EX and .EE, with the page's escaped backslashes undone.
sed -n '/^\.EX$/,/^\.EE$/p' "$page" | sed -n '1,/^\.EE$/p' | sed '/^\.E[XE]$/d; s/\\e/\\/g' \
  > "$work/example.c"
cc -std=c11 -Wall -Wextra -Werror -o "$work/example" "$work/example.c" $flags $linkFlags

libdir=$(dirname "$pc")/..
LD_LIBRARY_PATH=$libdir "$work/example" "$input" > "$work/library.out"
"$blokka" -q -u -o "$work/command.out" "$input"
cmp "$work/library.out" "$work/command.out"

exported=$(nm -D --defined-only "$libdir/libblokka.so.1" | awk '{print $3}' | sed 's/@.*//')
others=$(printf '%s\n' "$exported" | grep -v '^blokka_' | grep -v '^BLOKKA_1$' || true)
if [ -n "$others" ]; then
  echo "libblokka.so.1 exports more than its interface:"; echo "$others"; exit 1
fi
echo "example built through pkg-config ($flags) gives the command's output;" \
  "exported: $(printf '%s ' $exported)"

#!/usr/bin/env bash
# make uninstall: removes the files that make install puts with the same
# prefix and staging folder, as the build installs them (listed by an install
# into a scratch folder), and under a staging folder the folders that are
# then left empty, up to the staging folder itself. Without one, the
# system's folders (/usr/local/bin and the like) stay.
# Usage: scripts/uninstall.sh BUILD_DIR PREFIX [DESTDIR]
set -euo pipefail
build=$1
prefix=$2
destdir=${3:-}
if [ ! -f "$build/cmake_install.cmake" ]; then
    echo "uninstall: no build in $build; make install builds one" >&2
    exit 1
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/eqls-uninstall.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
DESTDIR=$scratch bash "$(dirname "$0")/keep-manifest.sh" "$build" \
    cmake --install . --prefix "$prefix" >/dev/null
(cd "$scratch" && find . -mindepth 1 \( -type f -o -type l \) | sed 's|^\./||') |
    while IFS= read -r file; do
        target=${destdir:+$destdir/}/$file
        target=${target//\/\//\/}
        if [ -e "$target" ] || [ -L "$target" ]; then
            rm -f "$target"
            echo "removed $target"
        fi
    done
# Deepest first, so that a folder is emptied before it is looked at.
if [ -n "$destdir" ]; then
    (cd "$scratch" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) |
        while IFS= read -r folder; do
            rmdir "$destdir/$folder" 2>/dev/null || true
        done
fi

#!/usr/bin/env bash
# Runs a command in a build folder and gives the folder's install manifest
# back as it was before (or none, where there was none): CPack and a listing
# install write it, and make uninstall is not to find their paths in it.
# Usage: scripts/keep-manifest.sh BUILD_DIR COMMAND...
set -euo pipefail
build=$1
shift
manifest=$build/install_manifest.txt
kept=$(mktemp "${TMPDIR:-/tmp}/eqls-manifest.XXXXXX")
trap 'rm -f "$kept"' EXIT
had=0
if [ -f "$manifest" ]; then
    cp -p "$manifest" "$kept"
    had=1
fi
status=0
(cd "$build" && "$@") || status=$?
if [ "$had" -eq 1 ]; then
    cp -p "$kept" "$manifest"
else
    rm -f "$manifest"
fi
exit "$status"

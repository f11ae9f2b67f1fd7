#!/usr/bin/env bash
# Builds a clean copy of the tree as a packager would: g++, Release, Debian's
# hardening flags, warnings as errors, tests included, and runs its tests.
# From that one build it checks `make deb` (the package's name, contents,
# programs and lintian) and `make install DESTDIR=...` for several staging
# folders. Nothing of an earlier build is reused.
# Usage: scripts/release-check.sh [JOBS]
set -euo pipefail

jobs=${1:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/eqls-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
src=$work/eqls
build=$work/build
failures=0

fail() {
    echo "release-check: FAILED: $*" >&2
    failures=$((failures + 1))
}

# The tree as a clone of it holds it: tracked and new files, with the
# working tree's changes, and nothing that git ignores (no build folder).
mkdir "$src"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$src"
else
    tar -C "$root" --exclude=./build --exclude='./build-*' -cf - . | tar -xf - -C "$src"
fi

make_in_copy() {
    make --no-print-directory -C "$src" DEPS=0 CXX=g++ TESTS=ON WERROR=ON \
        JOBS="$jobs" BUILD="$build" "$@"
}

# Taken in the copy, as a package build does: the flags map its path to "."
# in file names compiled in (__FILE__).
CXXFLAGS="$(cd "$src" && dpkg-buildflags --get CXXFLAGS) $(cd "$src" && dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(cd "$src" && dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
echo "release-check: make deb on a clean copy (g++, Release, $CXXFLAGS, $LDFLAGS)"
make_in_copy deb >"$work/deb.log" 2>&1 || {
    tail -60 "$work/deb.log"
    fail "make deb"
    exit 1
}
built=$SECONDS
(cd "$build/release" && ctest -j "$jobs" >"$work/ctest.log" 2>&1) || {
    grep -E 'Failed|\*\*\*' "$work/ctest.log" | head -40
    fail "the tests of the release build"
}
echo "release-check: built in ${built}s; its tests: $(grep -E 'tests passed' "$work/ctest.log") in $((SECONDS - built))s"

# The package: its name, what it holds, and its programs running.
version=$(sed -n 's/^project(eqls VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
deb=$build/release/package/eqls_${version}_$(dpkg --print-architecture).deb
if [ -f "$deb" ]; then
    unpacked=$work/unpacked
    dpkg-deb -x "$deb" "$unpacked"
    for file in usr/bin/eqls usr/bin/eqls-rec usr/share/man/man1/eqls.1.gz \
        usr/share/man/man1/eqls-rec.1.gz usr/share/doc/eqls/copyright; do
        [ -f "$unpacked/$file" ] || fail "the package has no $file"
    done
    for page in eqls eqls-rec; do
        gzip -t "$unpacked/usr/share/man/man1/$page.1.gz" 2>/dev/null || fail "$page.1.gz is not gzip"
    done
    shown=$("$unpacked/usr/bin/eqls" --version) || fail "eqls --version from the package"
    [ "$shown" = "eqls $version" ] || fail "eqls --version printed '$shown', not 'eqls $version'"
    "$unpacked/usr/bin/eqls-rec" --help | grep -q '^usage: eqls-rec build' ||
        fail "eqls-rec --help from the package"
    depends=$(dpkg-deb -f "$deb" Depends)
    [[ $depends == *libncursesw6* ]] || fail "the package's Depends ($depends) lacks ncursesw"
    lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || {
        cat "$work/lintian.log"
        fail "lintian reports errors"
    }
    echo "release-check: $(basename "$deb"), lintian: $(grep -c '^E:' "$work/lintian.log") errors," \
        "$(grep -c '^W:' "$work/lintian.log") warnings"
    grep -E '^[EW]:' "$work/lintian.log" || true
else
    ls "$build/release/package" >&2 || true
    fail "make deb made no $(basename "$deb")"
fi

# make install DESTDIR=STAGE: both programs and both manual pages under
# STAGE/usr/local and nothing else, for absolute and relative staging folders.
expected=$'usr/local/bin/eqls\nusr/local/bin/eqls-rec\nusr/local/share/man/man1/eqls-rec.1.gz\nusr/local/share/man/man1/eqls.1.gz'
for stage in "$work/stage" "$work/a stage with blanks/" "relative-stage"; do
    case $stage in
    /*) where=$stage ;;
    *) where=$src/$stage ;;
    esac
    make_in_copy install DESTDIR="$stage" >"$work/install.log" 2>&1 || {
        cat "$work/install.log"
        fail "make install DESTDIR='$stage'"
        continue
    }
    got=$(cd "$where" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
    [ "$got" = "$expected" ] || fail "make install DESTDIR='$stage' put: $got"
    [ -x "$where/usr/local/bin/eqls" ] || fail "DESTDIR='$stage': eqls is not executable"
done

# As root an existing build is installed as it is, never rebuilt.
if [ "$(id -u)" -eq 0 ]; then
    before=$(stat -c %Y "$build/release/eqls")
    sleep 1
    touch "$src/src/shell/main8.cpp"
    make_in_copy install DESTDIR="$work/root-stage" >"$work/install.log" 2>&1 ||
        fail "make install as root"
    [ "$(stat -c %Y "$build/release/eqls")" = "$before" ] || fail "make install as root rebuilt eqls"
fi

if [ "$failures" -ne 0 ]; then
    echo "release-check: $failures failed" >&2
    exit 1
fi
echo "release-check: passed"

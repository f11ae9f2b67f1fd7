#!/usr/bin/env bash
# Builds a clean copy of the tree as a packager would: g++, Release, Debian's
# hardening flags, warnings as errors, tests included, and runs its tests.
# The same build folder then configured without the tests, as a package is
# built, checks `make deb` (the package's name, contents, programs, that its
# eqls-rec has no test hook, and lintian), `make install DESTDIR=...` and
# `make uninstall` for several staging folders, and that make deb leaves
# make install's manifest alone. Nothing of an earlier build is reused.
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
echo "release-check: make release with its tests on a clean copy (g++, Release, $CXXFLAGS, $LDFLAGS)"
make_in_copy release >"$work/release.log" 2>&1 || {
    tail -60 "$work/release.log"
    fail "make release"
    exit 1
}
built=$SECONDS
(cd "$build/release" && ctest -j "$jobs" >"$work/ctest.log" 2>&1) || {
    grep -E 'Failed|\*\*\*' "$work/ctest.log" | head -40
    fail "the tests of the release build"
}
echo "release-check: built in ${built}s; its tests: $(grep -E 'tests passed' "$work/ctest.log") in $((SECONDS - built))s"
# From here on the build is the package's: without the tests.
make_in_copy deb >"$work/deb.log" 2>&1 || {
    tail -60 "$work/deb.log"
    fail "make deb"
    exit 1
}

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
    # The tests' hook that stops a build between its renames: the packaged
    # program builds as ever with it set.
    hooked=$work/hooked
    mkdir "$hooked"
    printf 'idno,city\n980001,Lima\n' >"$hooked/p.csv"
    if EQLS_REC_TEST_FAULT=between-renames:KILL "$unpacked/usr/bin/eqls-rec" build \
        "$hooked/p.csv" --year 98 --out "$hooked/out" >"$work/hooked.log" 2>&1; then
        [ "$(ls -A "$hooked/out")" = $'mas98.rec\nsub98.rec' ] ||
            fail "the packaged eqls-rec with EQLS_REC_TEST_FAULT set left: $(ls -A "$hooked/out")"
    else
        fail "the packaged eqls-rec obeys EQLS_REC_TEST_FAULT: $(cat "$work/hooked.log")"
    fi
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
# STAGE/usr/local and nothing else, for absolute and relative staging folders;
# make uninstall with the same DESTDIR leaves the stage as it was, with what
# it held before (the first stage holds a file and a folder of its own).
expected=$'usr/local/bin/eqls\nusr/local/bin/eqls-rec\nusr/local/share/man/man1/eqls-rec.1.gz\nusr/local/share/man/man1/eqls.1.gz'
stage_files() {
    (cd "$1" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
}
mkdir -p "$work/stage/usr/local/bin" "$work/stage/kept"
echo own >"$work/stage/usr/local/bin/own-program"
for stage in "$work/stage" "$work/a stage with blanks/" "relative-stage"; do
    case $stage in
    /*) where=$stage ;;
    *) where=$src/$stage ;;
    esac
    mkdir -p "$where"
    before=$(stage_files "$where")
    make_in_copy install TESTS=OFF DESTDIR="$stage" >"$work/install.log" 2>&1 || {
        cat "$work/install.log"
        fail "make install DESTDIR='$stage'"
        continue
    }
    got=$(cd "$where" && find . \( -type f -o -type l \) ! -name own-program | sed 's|^\./||' |
        LC_ALL=C sort)
    [ "$got" = "$expected" ] || fail "make install DESTDIR='$stage' put: $got"
    [ -x "$where/usr/local/bin/eqls" ] || fail "DESTDIR='$stage': eqls is not executable"
    if [ "$stage" = "$work/stage" ]; then
        manifest=$(cat "$build/release/install_manifest.txt")
        make_in_copy deb >"$work/deb.log" 2>&1 || fail "make deb after make install"
        [ "$(cat "$build/release/install_manifest.txt")" = "$manifest" ] ||
            fail "make deb changed make install's manifest"
    fi
    make_in_copy uninstall DESTDIR="$stage" >"$work/uninstall.log" 2>&1 || {
        cat "$work/uninstall.log"
        fail "make uninstall DESTDIR='$stage'"
        continue
    }
    after=$(stage_files "$where")
    [ "$after" = "$before" ] || fail "make uninstall DESTDIR='$stage' left: $after (before: $before)"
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

#!/usr/bin/env bash
# Installs what one make target needs, only what is missing.
# Usage: scripts/install-deps.sh build|test|bench|deb|coverage
# Each need is a Debian package and a probe that asks the tool itself (the
# compiler, CMake, a header), so a machine that has the tools from elsewhere
# passes. Where apt-get is missing, or there is neither root nor sudo, the
# missing packages are named and the script fails; DEPS=0 in make skips it.
set -euo pipefail

cxx=${CXX:-g++}
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT

have() { command -v "$1" >/dev/null 2>&1; }

# The compiler finds the header.
header() {
    printf '#include <%s>\n' "$1" | "$cxx" -std=c++20 -E -x c++ - >/dev/null 2>&1
}

# A program that includes the header links with the library.
links() {
    printf '#include <%s>\nint main() { return 0; }\n' "$1" >"$probe_dir/probe.cpp"
    "$cxx" "$probe_dir/probe.cpp" -o "$probe_dir/probe" "$2" >/dev/null 2>&1
}

cmake_at_least() {
    have cmake || return 1
    local version
    version=$(cmake --version | sed -n '1s/[^0-9]*\([0-9][0-9.]*\).*/\1/p')
    [ "$(printf '%s\n%s\n' "$1" "$version" | sort -V | head -1)" = "$1" ]
}

fuzzer_links() {
    have clang++ || return 1
    printf '%s\n' 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
        >"$probe_dir/fuzz.cpp"
    clang++ -fsanitize=fuzzer,address,undefined "$probe_dir/fuzz.cpp" -o "$probe_dir/fuzz" >/dev/null 2>&1
}

# The profile tools of clang's own version, which alone read its profiles.
coverage_tools() {
    have clang++ || return 1
    local major
    major=$(clang++ --version | sed -n '1s/.*clang version \([0-9]*\).*/\1/p')
    { have "llvm-profdata-$major" && have "llvm-cov-$major"; } ||
        { have llvm-profdata && have llvm-cov &&
            llvm-cov --version | grep -q "LLVM version $major\."; }
}

case $cxx in
*clang*) compiler_package=clang ;;
*) compiler_package=g++ ;;
esac

# Each group: "package|probe", the probe a shell command that succeeds when the
# package's tool is there.
build=(
    "$compiler_package|have $cxx"
    "make|have make"
    "cmake|cmake_at_least 3.16"
    "gzip|have gzip"
    "libncurses-dev|links curses.h -lncursesw"
)
# The site's browser tests: Debian's chromium driven over its DevTools
# protocol by the npm packages pinned in tests/web/package-lock.json.
web=(
    "chromium|/usr/bin/chromium --version >/dev/null 2>&1"
    "chromium-driver|have chromedriver"
    "nodejs|have node"
    "npm|have npm"
)
test_tools=(
    "cmake|cmake_at_least 3.20"
    "libgtest-dev|header gtest/gtest.h"
    "libgmock-dev|header gmock/gmock.h"
    "tmux|have tmux"
    "python3|have python3"
    "strace|have strace"
    "ncurses-bin|have tic"
    "xterm|have xterm"
    "xvfb|have Xvfb"
    "xdotool|have xdotool"
    "clang|have clang++"
    "libclang-rt-dev|fuzzer_links"
    "git|have git"
    "lintian|have lintian"
    "python3-vobject|/usr/bin/python3 -c 'import vobject' 2>/dev/null"
    "${web[@]}"
)
# The whole-process rows run eqls-rec beside the commands a publisher would
# type instead.
bench=(
    "libbenchmark-dev|header benchmark/benchmark.h"
    "strace|have strace"
    "coreutils|have sort && have cp && have cat && have cut && have tr && have uniq"
    "grep|have grep"
    "hugo|have hugo"
    "${web[@]}"
)
deb=(
    "dpkg-dev|have dpkg-shlibdeps && have dpkg-buildflags"
    "file|have file"
)
# make fuzz-coverage: the fuzz targets built by clang with coverage, and
# the tools that read what their runs record.
coverage=(
    "clang|have clang++"
    "libclang-rt-dev|fuzzer_links"
    "llvm|coverage_tools"
)

case ${1:-} in
build) needs=("${build[@]}") ;;
test) needs=("${build[@]}" "${test_tools[@]}" "${deb[@]}") ;;
bench) needs=("${build[@]}" "${bench[@]}") ;;
deb) needs=("${build[@]}" "${deb[@]}") ;;
coverage) needs=("${build[@]}" "${coverage[@]}") ;;
*)
    echo "usage: $0 build|test|bench|deb|coverage" >&2
    exit 2
    ;;
esac

# The harness's npm packages, exactly as the committed lock names them, into
# tests/web/node_modules (never committed); a copy of the lock beside them
# says which lock they came from.
web_dir=$(cd "$(dirname "$0")/../tests/web" && pwd)
npm_packages() {
    case $1 in test | bench) ;; *) return 0 ;; esac
    cmp -s "$web_dir/package-lock.json" "$web_dir/node_modules/.eqls-lock" && return 0
    echo "installing: the npm packages of tests/web (npm ci)"
    (cd "$web_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    cp "$web_dir/package-lock.json" "$web_dir/node_modules/.eqls-lock"
}

missing=()
for need in "${needs[@]}"; do
    package=${need%%|*}
    [[ " ${missing[*]} " == *" $package "* ]] || eval "${need#*|}" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    npm_packages "$1"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    have sudo && sudo="sudo"
fi
if ! have apt-get || { [ "$(id -u)" -ne 0 ] && [ -z "$sudo" ]; }; then
    echo "install-deps: missing for make $1; install these packages (Debian names):" >&2
    echo "  ${missing[*]}" >&2
    echo "install-deps: or, with the tools in place, skip this check with DEPS=0" >&2
    exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
npm_packages "$1"

# The two commands: `make demo` and `make test`. Each installs what it needs
# first (scripts/install-deps.sh); DEPS=0 skips that step.
# Every make below this one (cmake's too) keeps from printing the folders it
# enters and leaves, which say nothing to a reader of the output.
MAKEFLAGS += --no-print-directory
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DEPS ?= 1
# The compiler of every build but the fuzz targets' (make's default: g++).
CXX ?= g++
# For the release build: the tests too, and warnings as errors.
TESTS ?= OFF
WERROR ?= OFF

deps = $(if $(filter 0,$(DEPS)),,CXX='$(CXX)' bash scripts/install-deps.sh $(1))
release_dir = $(BUILD)/release
# cmake's configure, twice: a build folder first configured with another
# compiler has its cache wiped by the first run, which then drops the -D
# options given with it (the build type among them); the second puts them back.
configure = cmake -S . -B $(1) $(2) >/dev/null && cmake -S . -B $(1) $(2) >/dev/null

.PHONY: release demo test unit fuzz fuzz-build fuzz-short fuzz-coverage release-check bench \
    install uninstall deb clean

release:
	$(call deps,build)
	$(call configure,$(release_dir),-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER='$(CXX)' \
	    -DEQLS_TESTS=$(TESTS) -DEQLS_WERROR=$(WERROR) -DCMAKE_INSTALL_PREFIX='$(PREFIX)')
	cmake --build $(release_dir) -j $(JOBS)
	@echo "built: $(release_dir)/eqls and $(release_dir)/tools/eqls-rec/eqls-rec"

demo: release
	bash scripts/demo.sh $(release_dir)

# The unit build comes last, so that its ctest summary closes the output.
# CI runs release-check after it (.ci/run): a second whole build, too long
# for every run of make test on a small machine.
test:
	$(call deps,test)
	$(MAKE) --no-print-directory fuzz-short unit DEPS=0

unit:
	$(call deps,test)
	$(call configure,$(BUILD)/test,-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER='$(CXX)' \
	    -DEQLS_SANITIZE=ON -DEQLS_WERROR=ON)
	cmake --build $(BUILD)/test -j $(JOBS)
	cd $(BUILD)/test && ctest --output-on-failure -j $(JOBS)

# A short, repeatable run of each fuzz target (fixed seed and run count) in
# make test; make fuzz runs every target at once for FUZZ_SECONDS in all, the
# FUZZ_CORES shared among them.
FUZZ_RUNS ?= 1000
FUZZ_SECONDS ?= 600
FUZZ_CORES ?= $(shell nproc)
fuzz-build:
	$(call deps,test)
	$(call configure,$(BUILD)/fuzz,-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	    -DEQLS_SANITIZE=ON -DEQLS_FUZZ=ON -DEQLS_TESTS=OFF -DEQLS_WERROR=ON)
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target fuzz_targets

fuzz-short: fuzz-build
	bash scripts/fuzz-run.sh $(BUILD)/fuzz/fuzz $(FUZZ_RUNS)

fuzz: fuzz-build
	bash scripts/fuzz-run.sh --seconds $(FUZZ_SECONDS) $(BUILD)/fuzz/fuzz $(FUZZ_CORES)

# The targets built with clang's source-based coverage, without sanitizers,
# each target's seeds replayed once: the share of the lines of the files each
# target exists for (fuzz/coverage.map) that its seeds reach, failing under
# FUZZ_COVERAGE_FLOOR per cent (0 only prints).
FUZZ_COVERAGE_FLOOR ?= 85
coverage_flags = -fprofile-instr-generate -fcoverage-mapping
fuzz-coverage:
	$(call deps,coverage)
	$(call configure,$(BUILD)/fuzz-coverage,-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	    -DEQLS_FUZZ=ON -DEQLS_TESTS=OFF -DEQLS_WERROR=ON -DCMAKE_CXX_FLAGS='$(coverage_flags)' \
	    -DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate)
	cmake --build $(BUILD)/fuzz-coverage -j $(JOBS) --target fuzz_targets
	bash scripts/fuzz-coverage.sh $(BUILD)/fuzz-coverage/fuzz $(FUZZ_COVERAGE_FLOOR)

# A clean copy of the tree built as a packager builds it, then installed and
# packaged from that build.
release-check:
	$(call deps,test)
	bash scripts/release-check.sh $(JOBS)

bench:
	$(call deps,bench)
	$(call configure,$(BUILD)/bench,-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER='$(CXX)' \
	    -DEQLS_TESTS=OFF -DEQLS_BENCH=ON)
	cmake --build $(BUILD)/bench -j $(JOBS)
	$(BUILD)/bench/bench/eqls_bench

# Installs the release build; as root (sudo make install) an existing build is
# installed as it is, so that root writes nothing into the build folder.
install:
	@if [ "$$(id -u)" -ne 0 ] || [ ! -f $(release_dir)/cmake_install.cmake ]; then \
	    $(MAKE) --no-print-directory release; fi
	DESTDIR='$(DESTDIR)' cmake --install $(release_dir) --prefix '$(PREFIX)'

# Removes what make install put with the same PREFIX and DESTDIR, and under
# a DESTDIR the folders it made that are left empty.
uninstall:
	bash scripts/uninstall.sh '$(release_dir)' '$(PREFIX)' '$(DESTDIR)'

# The package is built without the tests, so that it holds none of their
# hooks; CPack's install writes the build's install manifest, which is make
# install's, so that one is put back after it.
deb:
	$(call deps,deb)
	$(MAKE) release DEPS=0 TESTS=OFF
	rm -f $(release_dir)/package/*.deb
	bash scripts/keep-manifest.sh $(release_dir) cpack -G DEB >/dev/null
	@ls $(release_dir)/package/*.deb

clean:
	rm -rf $(BUILD)

# The two commands: `make demo` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps release demo test unit fuzz fuzz-build fuzz-short bench install clean

deps:
	@bash scripts/install-deps.sh

release: deps
	cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release -DEQLS_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(BUILD)/release -j $(JOBS)

demo: release
	bash scripts/demo.sh $(BUILD)/release

test: fuzz-short unit

unit: deps
	cmake -S . -B $(BUILD)/test -DCMAKE_BUILD_TYPE=Debug -DEQLS_SANITIZE=ON >/dev/null
	cmake --build $(BUILD)/test -j $(JOBS)
	cd $(BUILD)/test && ctest --output-on-failure -j $(JOBS)

# A short, repeatable run of each fuzz target (fixed seed and run count) in
# make test; make fuzz runs every target for FUZZ_SECONDS on FUZZ_WORKERS.
FUZZ_RUNS ?= 1000
FUZZ_SECONDS ?= 600
FUZZ_WORKERS ?= 4
fuzz-build: deps
	cmake -S . -B $(BUILD)/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	    -DEQLS_SANITIZE=ON -DEQLS_FUZZ=ON -DEQLS_TESTS=OFF >/dev/null
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target fuzz_keys fuzz_files fuzz_data fuzz_csv

fuzz-short: fuzz-build
	bash scripts/fuzz-run.sh $(BUILD)/fuzz/fuzz $(FUZZ_RUNS)

fuzz: fuzz-build
	bash scripts/fuzz-run.sh --seconds $(FUZZ_SECONDS) $(BUILD)/fuzz/fuzz $(FUZZ_WORKERS)

bench: deps
	cmake -S . -B $(BUILD)/bench -DCMAKE_BUILD_TYPE=Release -DEQLS_TESTS=OFF -DEQLS_BENCH=ON >/dev/null
	cmake --build $(BUILD)/bench -j $(JOBS)
	$(BUILD)/bench/bench/eqls_bench

install: release
	cmake --install $(BUILD)/release --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)

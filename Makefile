# Orvane: `make run` installs what running needs, builds the program and starts it;
# `make test` installs what testing needs too, builds everything and runs every test
# (with a private JACK server) and lists the skipped cases; `make fuzz` builds the fuzz targets with clang and
# runs each for FUZZ_SECONDS.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_ARGS ?=
# Warnings in src/ fail the build (`make run WERROR=OFF` on a compiler that warns more).
WERROR ?= ON

.PHONY: all deps-run deps-test configure build run test bench fuzz clean

all: build

deps-run:
	@tools/install-deps.sh run

deps-test:
	@tools/install-deps.sh test

configure:
	@cmake -S . -B "$(BUILD)" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_WERROR=$(WERROR) $(CMAKE_ARGS) >/dev/null

build: deps-test configure
	@cmake --build "$(BUILD)" -j$(JOBS)

# Only the program and the settings placed beside it: no tests, no benchmarks.
run: deps-run configure
	@cmake --build "$(BUILD)" -j$(JOBS) --target Orvane orvane_settings_files
	tools/run.sh "$(BUILD)/bin"

# Builds what `make build` builds, running the tests labelled jack while the rest builds, then
# the others (tools/run-tests.sh --build). Ends with the list of skipped cases; one that
# tests/skip-allowlist.txt does not name fails the run.
test: deps-test configure
	tools/with-jack.sh tools/run-tests.sh "$(BUILD)" --build $(JOBS) --output-on-failure --no-tests=error -j$(JOBS)

# The benchmarks are built here, not by `make build` (which only checks that they compile).
bench: build
	@cmake --build "$(BUILD)" -j$(JOBS) --target orvane_benchmarks
	@for b in "$(BUILD)"/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?= docx xlsx pptx sound

fuzz:
	@tools/install-deps.sh fuzz
	@cmake -S . -B "$(FUZZ_BUILD)" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DORV_FUZZ=ON -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF >/dev/null
	@cmake --build "$(FUZZ_BUILD)" -j$(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	fuzz/run.sh "$(FUZZ_BUILD)" $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf "$(BUILD)"

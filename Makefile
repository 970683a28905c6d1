# Tarvano: the two commands a new machine needs are `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: all deps play test test-asan bench build-release build-debug build-asan build-fuzz fuzz fuzz-ci format format-check clean

all: build-release

deps:
	bash scripts/install-deps.sh

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

build-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

# libFuzzer targets (fuzz/, fuzz/README.md): clang with address and undefined-behaviour checks.
build-fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# Every regression input once, then each target for FUZZ_SECONDS (five minutes unless told).
FUZZ_SECONDS ?= 300
fuzz: build-fuzz
	bash fuzz/run.sh build/fuzz regressions
	bash fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

# CI's share: the regression inputs and a short run of each target.
fuzz-ci: build-fuzz
	bash fuzz/run.sh build/fuzz regressions
	bash fuzz/run.sh build/fuzz 10

play: build-release
	./build/release/tarvano $(ARGS)

test: build-release
	ctest --preset release -j $(JOBS)

test-asan: build-asan
	ctest --preset asan -j $(JOBS)

bench: build-release
	bash tools/run-benchmarks.sh build/release

SOURCES = find src app tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0

format:
	$(SOURCES) | xargs -0 clang-format -i

# What CI checks before it builds: every source file as `make format` would leave it.
format-check: deps
	$(SOURCES) | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf build

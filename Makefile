# Tarvano: the two commands a new machine needs are `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: all deps play test test-asan bench build-release build-debug build-asan format clean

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

play: build-release
	./build/release/tarvano $(ARGS)

test: build-release
	ctest --preset release -j $(JOBS)

test-asan: build-asan
	ctest --preset asan -j $(JOBS)

bench: build-release
	bash tools/run-benchmarks.sh build/release

format:
	find src app tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build

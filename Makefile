# wardrounds: the two commands that matter are `make run` and `make test`.
JOBS ?= $(shell nproc)
SECONDS_TO_FUZZ ?= 60

.PHONY: deps build run test test-sanitize bench fuzz clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	build/wardrounds play --headless

test: build
	ctest --preset release

test-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-sanitize build-fuzz

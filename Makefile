# wardrounds: the two commands that matter are `make run` and `make test`.
JOBS ?= $(shell nproc)
SECONDS_TO_FUZZ ?= 60

.PHONY: deps build game run test test-sanitize bench fuzz-build fuzz fuzz-content fuzz-navmesh fuzz-input clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# The game executable alone (build/wardrounds), without the tests and benchmarks.
game: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target wardrounds

# From a fresh install each time, so every run shows the same playthrough.
run: game
	@rm -rf build/run-data
	build/wardrounds play --headless --autopilot --seconds 20 --data-dir build/run-data

test: build
	ctest --preset release

test-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b; done

# The fuzz build: clang, every library compiled for coverage and the sanitizers, in build-fuzz/.
fuzz-build: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DWR_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

# Fuzzes the save-file reader for $(SECONDS_TO_FUZZ) seconds, seeded from our writer and the
# .NET formatter's files. New inputs it finds stay in build-fuzz/corpus for the next run.
fuzz: fuzz-build
	@build-fuzz/nrbf_seeds build-fuzz/corpus
	@cp tests/game/progress/data/*.mono.bin build-fuzz/corpus/
	build-fuzz/fuzz_nrbf_reader -max_total_time=$(SECONDS_TO_FUZZ) -rss_limit_mb=512 -malloc_limit_mb=64 \
	  -dict=fuzz/nrbf.dict build-fuzz/corpus

# Fuzzes content (the YAML reader, the scene loader, a few frames of what loads) for
# $(SECONDS_TO_FUZZ) seconds, seeded with the shipped scenes and fuzz/content-seeds.
fuzz-content: fuzz-build
	@mkdir -p build-fuzz/content-corpus
	@cp content/scenes/*.yaml fuzz/content-seeds/*.yaml build-fuzz/content-corpus/
	WR_SOURCE_DIR=$(CURDIR) build-fuzz/fuzz_content -max_total_time=$(SECONDS_TO_FUZZ) -rss_limit_mb=2048 \
	  -malloc_limit_mb=512 -dict=fuzz/content.dict build-fuzz/content-corpus

# Fuzzes the baked navigation mesh reader (past its hash) and the tiles it accepts in a world's
# mesh for $(SECONDS_TO_FUZZ) seconds, seeded with the shipped meshes.
fuzz-navmesh: fuzz-build
	@mkdir -p build-fuzz/navmesh-corpus
	@cp content/scenes/*.navmesh build-fuzz/navmesh-corpus/
	build-fuzz/fuzz_navmesh -max_total_time=$(SECONDS_TO_FUZZ) -rss_limit_mb=2048 -malloc_limit_mb=512 \
	  build-fuzz/navmesh-corpus

# Fuzzes the input script reader, its writer's round trip and a ScriptedInput's polls for
# $(SECONDS_TO_FUZZ) seconds, seeded with the tests' input files.
fuzz-input: fuzz-build
	@mkdir -p build-fuzz/input-corpus
	@cp tests/app/input/*.yaml build-fuzz/input-corpus/
	build-fuzz/fuzz_inputscript -max_total_time=$(SECONDS_TO_FUZZ) -rss_limit_mb=512 -malloc_limit_mb=64 \
	  build-fuzz/input-corpus

clean:
	rm -rf build build-sanitize build-fuzz

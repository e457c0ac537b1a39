# Thin wrappers: every target sets itself up first, so a fresh Debian machine needs nothing else.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build play test package bench balance asan fuzz tidy format clean

all: build

deps:
	@scripts/install-deps.sh

# The preset names the build folder; -B puts it where BUILD says.
$(BUILD)/build.ninja: CMakeLists.txt CMakePresets.json
	@cmake --preset release -B $(BUILD) >/dev/null

configure: deps $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and its data: the tests and benchmarks are not needed to play.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target slime-dungeon
	@scripts/play.sh $(BUILD)/slime-dungeon $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A Debian package of the game (and the screenshot its AppStream data shows).
package: build
	@cmake --build $(BUILD) --target screenshot
	@cd $(BUILD) && cpack -G DEB >/dev/null && ls "$$PWD"/slime-dungeon_*.deb

bench: build
	@$(BUILD)/slime_bench

# Seeded runs played headless on every core; writes docs/balance-report.md and docs/balance/.
# SEEDS and CHAIN_SEEDS make it smaller or larger.
SEEDS ?= 40
CHAIN_SEEDS ?= 20
balance: configure
	@scripts/install-deps.sh --balance
	@cmake --build $(BUILD) -j $(JOBS) --target slime-balance
	@python3 tools/balance/balance.py --binary $(BUILD)/slime-balance --resources $(BUILD)/data \
	  --seeds $(SEEDS) --chain-seeds $(CHAIN_SEEDS) --jobs $(JOBS)

# The graphics drivers SDL loads for offscreen windows leak at exit, so leak
# checking is off; every other check stays on.
asan: deps
	@cmake --preset debug-asan >/dev/null && cmake --build build-asan -j $(JOBS) && \
	  cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

# libFuzzer targets for every file the game reads, built with clang and the
# sanitizers, each run for FUZZ_SECONDS from the seeds in fuzz/seeds.
FUZZ_SECONDS ?= 20
fuzz:
	@scripts/install-deps.sh --fuzz
	@CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSLIME_SANITIZE=ON -DSLIME_LIBFUZZER=ON >/dev/null && cmake --build build-fuzz -j $(JOBS) --target fuzzers && \
	  scripts/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

# The checks of .clang-tidy over every source the build compiles; any finding fails.
tidy: configure
	@scripts/install-deps.sh --tidy
	@run-clang-tidy-14 -p $(BUILD) -j $(JOBS) -quiet '$(CURDIR)/(src|tests|bench|fuzz)/' >$(BUILD)/tidy.log 2>&1 || \
	  { grep -a -A3 'error:' $(BUILD)/tidy.log; exit 1; }

format:
	@find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' | xargs -r clang-format -i

clean:
	@rm -rf $(BUILD) build-asan build-fuzz

# A thin wrapper around CMake: `make play` and `make test` are all a player or
# a contributor needs.
BUILD_DIR ?= build
TORLESK_WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all configure build play test install package sanitize fuzz bench lint clean

all: build

configure:
	cmake -S . -B $(BUILD_DIR) -DTORLESK_WERROR=$(TORLESK_WERROR) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./$(BUILD_DIR)/torlesk

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Installs the game under PREFIX: games/ below /usr, bin/ below any other.
PREFIX ?= /usr/local
install:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cmake --install $(BUILD_DIR)

# The Debian package, built in its own folder for the prefix /usr.
package:
	cmake -S . -B build-package -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF $(CMAKE_ARGS)
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack -G DEB

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake -S . -B build-sanitize -DTORLESK_SANITIZE=ON -DTORLESK_WERROR=$(TORLESK_WERROR) $(CMAKE_ARGS)
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# Fuzzes the driver for FUZZ_SECONDS, from the seeds in tests/fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTORLESK_FUZZ=ON -DBUILD_TESTING=OFF \
	  -DTORLESK_WERROR=$(TORLESK_WERROR) $(CMAKE_ARGS)
	cmake --build build-fuzz --target torlesk_fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	./build-fuzz/tests/fuzz/torlesk_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/fuzz/corpus

# Times the game in process and in pseudo-terminals against a minimal C
# program, and prints every figure beside its target.
BENCH_ARGS ?=
bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target torlesk_bench torlesk_pty_bench
	./$(BUILD_DIR)/bench/torlesk_bench --benchmark_out=$(BUILD_DIR)/bench/in_process.csv \
	  --benchmark_out_format=csv
	./$(BUILD_DIR)/bench/torlesk_pty_bench --in-process $(BUILD_DIR)/bench/in_process.csv $(BENCH_ARGS)

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz build-package build-lint build-lint-windows

# clang-format's check and clang-tidy over the whole tree, with version 14
# pinned: other versions format and warn differently. The Windows console is
# read as the MinGW build compiles it; the benchmark's two C files interpose
# libc under its own reserved names and get the format check alone.
LINT_SOURCES = $(shell find game console player computer tests bench -name '*.cpp' -o -name '*.h' -o -name '*.c' | sort)
MINGW_CXX = x86_64-w64-mingw32-g++-posix
# clang finds no C++ headers for MinGW's posix flavour by itself.
MINGW_CXX_INCLUDES = $(shell echo | $(MINGW_CXX) -E -x c++ - -v 2>&1 | sed -n 's|^ \(/.*/c++.*\)|--extra-arg=-isystem\1|p')
lint:
	tools/need-packages "make lint" clang-format-14 clang-tidy-14 clang cmake libgtest-dev \
	  libvterm-dev pkg-config libbenchmark-dev g++-mingw-w64-x86-64-posix
	@echo "clang-format-14 --dry-run --Werror over $(words $(LINT_SOURCES)) files"
	@clang-format-14 --dry-run --Werror $(LINT_SOURCES)
	cmake -S . -B build-lint -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DTORLESK_FUZZ=ON \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	run-clang-tidy-14 -p build-lint -quiet -j $(JOBS) '$(CURDIR)/(game|console|player|computer|tests|bench)/.*\.cpp$$'
	cmake -S . -B build-lint-windows --toolchain cmake/mingw-w64-x86_64.cmake -DBUILD_TESTING=OFF \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	clang-tidy-14 -p build-lint-windows --quiet --extra-arg=--target=x86_64-w64-mingw32 \
	  $(MINGW_CXX_INCLUDES) console/windows_console.cpp
	clang-tidy-14 --quiet tests/windows/console_code_pages.cpp -- --target=x86_64-w64-mingw32 \
	  -std=c++20 $(subst --extra-arg=,,$(MINGW_CXX_INCLUDES))

# A thin wrapper around CMake: `make play` and `make test` are all a player or
# a contributor needs. Targets that need Debian packages the machine lacks
# install them first through tools/need-packages (NO_INSTALL=1: only name them).
BUILD_DIR ?= build
TORLESK_WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
NEED := tools/need-packages
CONFIGURE = cmake -S . -DTORLESK_WERROR=$(TORLESK_WERROR) $(CMAKE_ARGS)

# What each target needs beyond CMake, make and a C++ compiler.
TEST_PACKAGES := libgtest-dev libvterm-dev pkgconf groff-base mandoc gzip dpkg-dev file \
  binutils lintian man-db
PACKAGE_PACKAGES := gzip dpkg-dev file binutils
FUZZ_PACKAGES := clang libclang-rt-14-dev
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix
BENCH_PACKAGES := libbenchmark-dev

.PHONY: all configure build play test install package package-windows sanitize fuzz bench clean

all: build

configure:
	$(CONFIGURE) -B $(BUILD_DIR)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the game: the tests are not built to play.
play: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target torlesk
	./$(BUILD_DIR)/torlesk

test:
	$(NEED) "make test" $(TEST_PACKAGES)
	$(CONFIGURE) -B $(BUILD_DIR) -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# Installs the game under PREFIX: games/ below /usr, bin/ below any other.
# The umask only keeps the new folders readable by all.
PREFIX ?= /usr/local
install:
	$(CONFIGURE) -B $(BUILD_DIR) -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target torlesk torlesk_docs
	umask 022 && cmake --install $(BUILD_DIR) --strip

# The Debian package, in its own folder for the prefix /usr. cpack writes
# the package's folders and control members with the modes the umask gives,
# hence the fixed one: the same sources give the same bytes anywhere.
package:
	$(NEED) "make package" $(PACKAGE_PACKAGES)
	$(CONFIGURE) -B build-package -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
	  -DCMAKE_BUILD_TYPE=Release
	cmake --build build-package -j $(JOBS)
	cd build-package && umask 022 && cpack -G DEB

# torlesk-VERSION-win64.zip, cross-built with MinGW-w64.
package-windows:
	$(NEED) "make package-windows" $(WINDOWS_PACKAGES)
	$(CONFIGURE) -B build-windows-package --toolchain cmake/mingw-w64-x86_64.cmake \
	  -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release
	cmake --build build-windows-package -j $(JOBS)
	cd build-windows-package && umask 022 && cpack -G ZIP

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(NEED) "make sanitize" $(TEST_PACKAGES)
	$(CONFIGURE) -B build-sanitize -DTORLESK_SANITIZE=ON -DBUILD_TESTING=ON
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j $(JOBS)

# Fuzzes the driver for FUZZ_SECONDS, from the seeds in tests/fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz:
	$(NEED) "make fuzz" $(FUZZ_PACKAGES)
	$(CONFIGURE) -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTORLESK_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build build-fuzz --target torlesk_fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	./build-fuzz/tests/fuzz/torlesk_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=build-fuzz/ build-fuzz/corpus tests/fuzz/corpus

# Times the game in process and in pseudo-terminals against a minimal C
# program, and prints every figure beside its target.
BENCH_ARGS ?=
bench:
	$(NEED) "make bench" $(BENCH_PACKAGES)
	$(CONFIGURE) -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target torlesk_bench torlesk_pty_bench
	./$(BUILD_DIR)/bench/torlesk_bench --benchmark_out=$(BUILD_DIR)/bench/in_process.csv \
	  --benchmark_out_format=csv
	./$(BUILD_DIR)/bench/torlesk_pty_bench --in-process $(BUILD_DIR)/bench/in_process.csv $(BENCH_ARGS)

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz build-package build-windows-package

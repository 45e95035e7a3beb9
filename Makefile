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
WEB_PACKAGES := emscripten librsvg2-bin

.PHONY: all configure build play test install package package-windows sanitize fuzz bench lint clean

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
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz build-package build-windows-package build-lint build-lint-windows build-web build-web-keys

# clang-format's check and clang-tidy over the whole tree, with version 14
# pinned: other versions format and warn differently. The Windows console is
# read as the MinGW build compiles it; the benchmark's two C files interpose
# libc under its own reserved names and get the format check alone.
LINT_SOURCES = $(shell find game console player computer tests bench -name '*.cpp' -o -name '*.h' -o -name '*.c' | sort)
MINGW_CXX = x86_64-w64-mingw32-g++-posix
# clang finds no C++ headers for MinGW's posix flavour by itself.
MINGW_CXX_INCLUDES = $(shell echo | $(MINGW_CXX) -E -x c++ - -v 2>&1 | sed -n 's|^ \(/.*/c++.*\)|--extra-arg=-isystem\1|p')
lint:
	$(NEED) "make lint" clang-format-14 clang-tidy-14 clang cmake libgtest-dev \
	  libvterm-dev pkgconf $(BENCH_PACKAGES) $(WINDOWS_PACKAGES)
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

# The browser build: the site, with the game in WebAssembly, in
# $(WEB_BUILD_DIR)/site/. Emscripten's tools run under the system's Node.js.
WEB_BUILD_DIR ?= build-web
export NODE_PATH ?= /usr/share/nodejs

.PHONY: web-tools web web-serve test-web bench-web

web-tools:
	$(NEED) "the browser build" $(WEB_PACKAGES)
	command -v npm >/dev/null 2>&1 || $(NEED) "the browser build" npm

# npm ci again only when the lockfile changed.
%/node_modules/.package-lock.json: %/package.json %/package-lock.json
	cd $* && npm ci --no-audit --no-fund

web: web-tools
	$(MAKE) --no-print-directory web/node_modules/.package-lock.json
	emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DTORLESK_WERROR=$(TORLESK_WERROR) $(CMAKE_ARGS)
	cmake --build $(WEB_BUILD_DIR) -j $(JOBS)

# Serves the site as any static host would, on this machine only.
web-serve: web
	$(NEED) "serving the site" python3
	@echo "torlesk: serving $(WEB_BUILD_DIR)/site on http://127.0.0.1:8000/"
	python3 -m http.server 8000 --bind 127.0.0.1 --directory $(WEB_BUILD_DIR)/site

# The site end to end in Debian's headless Chromium, driven by playwright-core;
# a second build takes an arrow key and Escape as its hidden keys.
WEB_KEYS_BUILD_DIR ?= build-web-keys
test-web: web
	$(MAKE) --no-print-directory web WEB_BUILD_DIR=$(WEB_KEYS_BUILD_DIR) \
	  CMAKE_ARGS="$(CMAKE_ARGS) -DTORLESK_HIDDEN_KEYS=224,72,27"
	$(NEED) "the browser tests" chromium
	$(MAKE) --no-print-directory tests/web/node_modules/.package-lock.json
	TORLESK_WEB_BUILD_DIR=$(WEB_BUILD_DIR) TORLESK_WEB_KEYS_BUILD_DIR=$(WEB_KEYS_BUILD_DIR) \
	  node --test --test-concurrency=6 tests/web/

# The first prompt against a page that only writes the same screen with
# xterm.js, the site's weight gzipped, and the processor time while waiting.
bench-web: web
	$(NEED) "the browser benchmark" chromium
	$(MAKE) --no-print-directory tests/web/node_modules/.package-lock.json
	TORLESK_WEB_BUILD_DIR=$(WEB_BUILD_DIR) node tests/web/bench.mjs

# A thin wrapper around CMake: `make play` and `make test` are all a player or
# a contributor needs. Targets that need Debian packages the machine lacks
# install them first through tools/need-packages (NO_INSTALL=1: only name them).
TORLESK_WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
NEED := tools/need-packages
# Each build is a preset of CMakePresets.json, the one place that names its
# folder: `$(CONFIGURE) NAME` configures one, `$(call folder,NAME)` gives its
# folder as the presets name it.
CONFIGURE = cmake -DTORLESK_WERROR=$(TORLESK_WERROR) $(CMAKE_ARGS) --preset
folder = $(shell cmake -DPRESETS="$(1)" -P cmake/PresetFolders.cmake)
BUILD = $(call folder,default)

# The one LLVM of the format check, clang-tidy and the fuzzer, which Debian
# 12 and 13 both carry: another version formats and warns differently.
LLVM := 19
CLANG = -DCMAKE_C_COMPILER=clang-$(LLVM) -DCMAKE_CXX_COMPILER=clang++-$(LLVM)

# What each target needs beyond CMake, make and a C++ compiler.
ICON_PACKAGES := librsvg2-bin
BENCH_PACKAGES := libbenchmark-dev
TEST_PACKAGES := libgtest-dev libvterm-dev pkgconf groff-base mandoc gzip dpkg-dev file \
  binutils lintian man-db $(ICON_PACKAGES) desktop-file-utils appstream strace $(BENCH_PACKAGES)
PACKAGE_PACKAGES := gzip dpkg-dev file binutils $(ICON_PACKAGES)
FUZZ_PACKAGES := clang-$(LLVM) libclang-rt-$(LLVM)-dev
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix
WINDOWS_PACKAGE_PACKAGES := $(WINDOWS_PACKAGES) $(ICON_PACKAGES) icoutils
WEB_PACKAGES := emscripten esbuild $(ICON_PACKAGES) brotli

.PHONY: all configure build play test install package package-windows sanitize fuzz bench lint clean

all: build

configure:
	$(CONFIGURE) default

build: configure
	cmake --build --preset default -j $(JOBS)

# Only the game: the tests are not built to play.
play: configure
	cmake --build --preset default -j $(JOBS) --target torlesk
	./$(BUILD)/torlesk

test:
	$(NEED) "make test" $(TEST_PACKAGES)
	$(CONFIGURE) default -DBUILD_TESTING=ON
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

# Installs the game under PREFIX: games/ below /usr, bin/ below any other.
# The umask only keeps the new folders readable by all.
PREFIX ?= /usr/local
install:
	$(CONFIGURE) default -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build --preset default -j $(JOBS) --target torlesk torlesk_docs
	umask 022 && cmake --install $(BUILD) --strip

# The Debian package, in its own folder for the prefix /usr. cpack writes
# the package's folders and control members with the modes the umask gives,
# hence the fixed one: the same sources give the same bytes anywhere.
package:
	$(NEED) "make package" $(PACKAGE_PACKAGES)
	$(CONFIGURE) package
	cmake --build --preset package -j $(JOBS)
	umask 022 && cpack --preset package

# torlesk-VERSION-win64.zip, cross-built with MinGW-w64.
package-windows:
	$(NEED) "make package-windows" $(WINDOWS_PACKAGE_PACKAGES)
	$(CONFIGURE) windows-package
	cmake --build --preset windows-package -j $(JOBS)
	umask 022 && cpack --preset windows-package

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(NEED) "make sanitize" $(TEST_PACKAGES)
	$(CONFIGURE) sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Fuzzes the driver for FUZZ_SECONDS, from the seeds in tests/fuzz/corpus;
# it reads its screen back through libvterm.
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES += libvterm-dev pkgconf
FUZZ_BUILD = $(call folder,fuzz)
fuzz:
	$(NEED) "make fuzz" $(FUZZ_PACKAGES)
	$(CONFIGURE) fuzz $(CLANG)
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p $(FUZZ_BUILD)/corpus
	./$(FUZZ_BUILD)/tests/fuzz/torlesk_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus tests/fuzz/corpus

# Times the game in process and in pseudo-terminals against a minimal C
# program, and prints every figure beside its target or expected value.
BENCH_ARGS ?=
bench:
	$(NEED) "make bench" $(TEST_PACKAGES)
	$(CONFIGURE) default -DBUILD_TESTING=ON
	cmake --build --preset default -j $(JOBS) --target torlesk_bench torlesk_pty_bench
	./$(BUILD)/bench/torlesk_bench --benchmark_out=$(BUILD)/bench/in_process.csv \
	  --benchmark_out_format=csv
	./$(BUILD)/bench/torlesk_pty_bench --in-process $(BUILD)/bench/in_process.csv $(BENCH_ARGS)

# Every preset's folder.
clean:
	rm -rf $(call folder,)

# clang-format's check and clang-tidy over the whole tree, with LLVM's
# version pinned above. The Windows console is read as the MinGW build of
# `make package-windows` compiles it, the browser console as `make web`'s
# em++ does; the benchmark's C baseline gets the format check alone. Then
# ESLint and Prettier, pinned in tools/lint/, over the JavaScript. The
# browser build's configure draws the icons, hence rsvg-convert.
LINT_PACKAGES := clang-format-$(LLVM) clang-tidy-$(LLVM) $(FUZZ_PACKAGES) cmake libgtest-dev \
  libvterm-dev pkgconf $(BENCH_PACKAGES) $(WINDOWS_PACKAGES) $(WEB_PACKAGES)
# The npm packages of the browser tests bring C sources of their own.
LINT_SOURCES = $(shell find game console player computer tests bench -name node_modules -prune \
  -o \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sort)
LINT_JS = web console/web_console.js tests/web tools/lint/eslint.config.mjs
LINT_JS_FILES = '{web,tests/web}/**/*.{js,mjs}' console/web_console.js tools/lint/eslint.config.mjs
MINGW_CXX = x86_64-w64-mingw32-g++-posix
# Shell commands, run by the recipe once the packages are in. clang finds no
# C++ headers for MinGW's posix flavour by itself; what em++ tells clang it
# takes less the code generator's options, which clang-tidy does not know.
MINGW_CXX_INCLUDES = echo | $(MINGW_CXX) -E -x c++ - -v 2>&1 | sed -n 's|^ \(/.*/c++.*\)|-isystem\1|p'
EMXX_FLAGS = em++ --cflags | sed 's/-mllvm [^ ]*//g' | tr -s ' ' '\n'
AS_TIDY_ARGS = sed 's/^/--extra-arg=/'
lint:
	$(NEED) "make lint" $(LINT_PACKAGES)
	command -v npm >/dev/null 2>&1 || $(NEED) "make lint" npm
	$(MAKE) --no-print-directory tools/lint/node_modules/.package-lock.json
	@echo "clang-format-$(LLVM) --dry-run --Werror over $(words $(LINT_SOURCES)) files"
	@clang-format-$(LLVM) --dry-run --Werror $(LINT_SOURCES)
	cmake --preset lint $(CLANG) >/dev/null
	run-clang-tidy-$(LLVM) -p $(call folder,lint) -quiet -j $(JOBS) \
	  '$(CURDIR)/(game|console|player|computer|tests|bench)/.*\.cpp$$'
	cmake --preset windows-package >/dev/null
	clang-tidy-$(LLVM) -p $(call folder,windows-package) --quiet \
	  --extra-arg=--target=x86_64-w64-mingw32 $$($(MINGW_CXX_INCLUDES) | $(AS_TIDY_ARGS)) \
	  console/windows_console.cpp
	clang-tidy-$(LLVM) --quiet tests/windows/console_code_pages.cpp -- --target=x86_64-w64-mingw32 \
	  -std=c++20 $$($(MINGW_CXX_INCLUDES))
	emcmake cmake --preset web >/dev/null
	clang-tidy-$(LLVM) -p $(call folder,web) --quiet $$($(EMXX_FLAGS) | $(AS_TIDY_ARGS)) \
	  console/web_console.cpp
	tools/lint/node_modules/.bin/eslint --config tools/lint/eslint.config.mjs $(LINT_JS)
	tools/lint/node_modules/.bin/prettier --check $(LINT_JS_FILES)

# The browser build: the site, with the game in WebAssembly, in site/ of the
# web preset's folder. Emscripten's tools run under the system's Node.js.
WEB_PRESET ?= web
WEB_BUILD_DIR = $(call folder,$(WEB_PRESET))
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
	emcmake $(CONFIGURE) $(WEB_PRESET)
	cmake --build --preset $(WEB_PRESET) -j $(JOBS)

# Serves the site as any static host would, on this machine only.
web-serve: web
	$(NEED) "serving the site" python3
	@echo "torlesk: serving $(WEB_BUILD_DIR)/site on http://127.0.0.1:8000/"
	python3 -m http.server 8000 --bind 127.0.0.1 --directory $(WEB_BUILD_DIR)/site

# The site end to end in three engines side by side: Debian's headless
# Chromium (driven by playwright-core), Firefox ESR (puppeteer-core over
# WebDriver BiDi) and WebKitGTK (WebKitWebDriver and its MiniBrowser, on an
# X display of its own that xvfb-run starts and stops); a second build takes
# an arrow key and Escape as its hidden keys. WEB_ENGINES=firefox: one alone.
WEB_KEYS_BUILD_DIR = $(call folder,web-keys)
WEB_ENGINES ?= chromium firefox webkit
# Test files at once in each engine: on two processors more only slow each.
WEB_TEST_CONCURRENCY ?= 3
# Engines side by side, two processors each: on two, three browsers at once
# slowed the game's timed pauses past what the tests type into them.
WEB_ENGINE_JOBS ?= $(shell echo $$(( $(JOBS) / 2 > 1 ? $(JOBS) / 2 : 1 )))
WEB_ENGINE_PACKAGES := chromium firefox-esr webkit2gtk-driver xvfb xauth
# The site is also served by Debian's nginx, with the shipped configuration.
WEB_SERVER_PACKAGES := nginx libnginx-mod-http-brotli-static
XVFB_RUN := xvfb-run --auto-servernum --server-args="-screen 0 1920x1280x24"
WEB_ENV = TORLESK_WEB_BUILD_DIR=$(WEB_BUILD_DIR) TORLESK_WEB_KEYS_BUILD_DIR=$(WEB_KEYS_BUILD_DIR)
with_display = $(if $(filter webkit,$(1)),$(XVFB_RUN))

test-web: web
	$(MAKE) --no-print-directory web WEB_PRESET=web-keys
	$(NEED) "the browser tests" $(WEB_ENGINE_PACKAGES) $(WEB_SERVER_PACKAGES)
	$(MAKE) --no-print-directory tests/web/node_modules/.package-lock.json
	$(MAKE) --no-print-directory -j $(WEB_ENGINE_JOBS) --output-sync=target \
	  $(WEB_ENGINES:%=test-web-%)

# One engine's run, which test-web starts once the sites are built.
.PHONY: $(WEB_ENGINES:%=test-web-%)
$(WEB_ENGINES:%=test-web-%): test-web-%:
	@echo "torlesk: the browser tests in $*"
	TORLESK_WEB_ENGINE=$* $(WEB_ENV) $(call with_display,$*) \
	  node --test --test-concurrency=$(WEB_TEST_CONCURRENCY) tests/web/

# The first prompt in each engine against a page that only writes the same
# screen with xterm.js in that engine; in Chromium also the site's weight
# gzipped, behind nginx a first visit's bytes and the first prompt on a slow
# link, and the processor time while waiting.
bench-web: web
	$(NEED) "the browser benchmark" $(WEB_ENGINE_PACKAGES) $(WEB_SERVER_PACKAGES)
	$(MAKE) --no-print-directory tests/web/node_modules/.package-lock.json
	TORLESK_WEB_BUILD_DIR=$(WEB_BUILD_DIR) TORLESK_WEB_ENGINES="$(WEB_ENGINES)" \
	  $(call with_display,$(WEB_ENGINES)) node tests/web/bench.mjs

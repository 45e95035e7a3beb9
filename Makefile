# A thin wrapper around CMake: `make play` and `make test` are all a player or
# a contributor needs.
BUILD_DIR ?= build
TORLESK_WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all configure build play test clean

all: build

configure:
	cmake -S . -B $(BUILD_DIR) -DTORLESK_WERROR=$(TORLESK_WERROR) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./$(BUILD_DIR)/torlesk

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)

# make run    set up, build, and start the window program
# make test   set up, build, and run all tests, then again with ASan and UBSan
# make bench  set up, build, and run the benchmarks
JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan

.PHONY: all setup build build-asan run test bench screenshot clean
all: build

setup:
	@scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

build-asan: setup
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DRC4_SANITIZE=ON -DRC4_BUILD_BENCH=OFF
	cmake --build $(ASAN) -j $(JOBS)

run: build
	$(BUILD)/ui/rc4-codierung

test: build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/rc4_bench

screenshot: build
	scripts/screenshot.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN)

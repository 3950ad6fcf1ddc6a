# Kestrovane: the two set-up commands are `make run` and `make test`; both install what is missing.
BUILD ?= build
JOBS ?= $(shell nproc)
CTEST_JOBS ?= $(JOBS)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

.PHONY: deps configure build run test bench fuzz shots clean

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/kestrovane

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 600 -j $(CTEST_JOBS)

bench: build
	scripts/run-benchmarks $(BUILD)

# Pictures of every screen and state under Xvfb, in $(BUILD)/shots/ (not part of `make test`).
shots: build
	scripts/shots $(BUILD)

fuzz: deps
	scripts/run-fuzzers

clean:
	rm -rf $(BUILD)

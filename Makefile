# Kestrovane: the two set-up commands are `make run` and `make test`; both install what is missing.
BUILD ?= build
JOBS ?= $(shell nproc)
CTEST_JOBS ?= $(JOBS)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")

.PHONY: deps configure build run test bench fuzz shots sanitize dist clean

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

# AddressSanitizer and UndefinedBehaviorSanitizer over every test, leak detection on, in build-sanitize/.
sanitize: deps
	scripts/run-sanitize $(ARGS)

# The self-contained tarball of a release build (build-dist/, without the test hooks), in
# build-dist/dist/: kestrovane-<version>-linux-x64.tar.gz and its .sha256. A release that updates
# itself is built with the public half of the release key: make dist RELEASE_PUBLIC_KEY=<base64>.
DIST_BUILD ?= build-dist
RELEASE_PUBLIC_KEY ?=

$(DIST_BUILD)/CMakeCache.txt:
	cmake -S . -B $(DIST_BUILD) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release -DKV_TEST_HOOKS=OFF

dist: deps $(DIST_BUILD)/CMakeCache.txt
	$(if $(RELEASE_PUBLIC_KEY),cmake -S . -B $(DIST_BUILD) -DKV_RELEASE_PUBLIC_KEY=$(RELEASE_PUBLIC_KEY))
	cmake --build $(DIST_BUILD) -j $(JOBS) --target kestrovane
	scripts/make-dist $(DIST_BUILD) $(DIST_BUILD)/dist

clean:
	rm -rf $(BUILD)

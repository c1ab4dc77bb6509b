# The front door: every target installs what it needs, then hands over to CMake.
BUILD ?= build
# Extra cache settings for the build's first configuration (the preset "default").
CMAKE_FLAGS ?=

.PHONY: all configure configure-programs test test-full test-browser bench run format clean fuzz test-asan package

all: configure
	cmake --build $(BUILD)

include windows.mk

# deps-SET installs the packages of one set of scripts/install-deps. A target names its
# set before anything that builds, so that all it needs comes in one go.
DEPS_SETS = run build test package bench fuzz windows browser format
.PHONY: $(addprefix deps-,$(DEPS_SETS))
$(addprefix deps-,$(DEPS_SETS)):
	@scripts/install-deps $(@:deps-%=%)
# Two installs at once would wait for each other's lock; Ninja builds in parallel anyway.
.NOTPARALLEL:

configure: deps-build
	@test -f $(BUILD)/build.ninja || cmake --preset default -B $(BUILD) $(CMAKE_FLAGS)
	@grep -q '^BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -B $(BUILD) -DBUILD_TESTING=ON

# The programs alone, for make run: without the tests, GoogleTest and gumbo are not needed.
configure-programs: deps-run
	@test -f $(BUILD)/build.ninja || \
	  cmake --preset default -B $(BUILD) -DBUILD_TESTING=OFF $(CMAKE_FLAGS)

# Every test has a TIMEOUT of its own (tests/CMakeLists.txt and below). The sweeps of pages
# under every set of options take a share of them, which moves on each day or with
# BRISKLET_SAMPLE_SEED (tests/support/sweep_sample.h); make test-full takes them all.
test: deps-test all
	cd $(BUILD) && ctest --output-on-failure -j2

# brisklet-cli over real and generated pages, each copy read against its original in
# headless Chromium (tests/browser). npm brings puppeteer-core at the locked version and
# no browser: the browser is Debian's chromium.
test-browser: deps-browser all
	cd tests/browser && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
	tests/browser/run.sh $(BUILD)

bench: deps-bench configure
	cmake -S . -B $(BUILD) -DBRISKLET_BUILD_BENCH=ON
	cmake --build $(BUILD)
	scripts/bench $(BUILD)

run: configure-programs
	cmake --build $(BUILD) --target brisklet brisklet-cli
	./$(BUILD)/brisklet

# A Debian package in $(BUILD): brisklet_VERSION_ARCH.deb
package: deps-package all
	cd $(BUILD) && cpack -G DEB

format: deps-format
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The differential fuzzer, in a clang build of its own (the preset "fuzz" of
# CMakePresets.json), for FUZZ_SECONDS. New inputs go to the build's corpus; the committed
# seeds under tests/fuzz/corpus are only read. Inputs stay small because the reference is
# quadratic.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

fuzz: deps-fuzz
	@test -f $(FUZZ_BUILD)/build.ninja || cmake --preset fuzz -B $(FUZZ_BUILD)
	cmake --build $(FUZZ_BUILD) --target fuzz_against_reference
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/tests/fuzz/fuzz_against_reference -max_len=4096 -timeout=20 \
	  -dict=tests/fuzz/markers.dict \
	  -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ \
	  $(FUZZ_BUILD)/corpus tests/fuzz/corpus

# The whole suite under AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer:
# the preset "asan". The checks of what is installed and packed (the label "desktop") and
# of the source ("source") run in make test only: a sanitizer finds nothing there.
ASAN_BUILD ?= build-asan

test-asan: deps-test
	@test -f $(ASAN_BUILD)/build.ninja || cmake --preset asan -B $(ASAN_BUILD)
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j2 -LE '^(desktop|source)$$'

clean:
	rm -rf $(BUILD)

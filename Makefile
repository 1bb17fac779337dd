# Two commands do everything: `make run` and `make test` (see README.md).
# `make test SANITIZE=1` builds into build-asan with AddressSanitizer, LeakSanitizer and UBSan.
SANITIZE ?= 0
BUILD_DIR ?= $(if $(filter 1,$(SANITIZE)),build-asan,build)
BUILD_TYPE ?= RelWithDebInfo
# CI builds with warnings as errors.
WERROR ?= $(if $(CI),ON,OFF)
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The compiler cache keys on paths relative to the checkout, so a fresh clone reuses what an
# earlier one compiled.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
ifeq ($(SANITIZE),1)
override CMAKE_FLAGS += -DMIZZPET_SANITIZE=ON -DMIZZPET_BENCH=OFF
# Leaks inside system libraries we cannot fix are named one function at a time.
export LSAN_OPTIONS := suppressions=$(CURDIR)/scripts/lsan.supp print_suppressions=0
# System libraries have no frame pointers: only the slow unwinder sees the functions named there.
export ASAN_OPTIONS := detect_leaks=1 abort_on_error=0 fast_unwind_on_malloc=0
export UBSAN_OPTIONS := print_stacktrace=1 halt_on_error=1
endif

.PHONY: run test bench build configure bootstrap install package clean format fuzz translations

bootstrap:
	@bash scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DMIZZPET_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/mizzpet

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Refreshes translations/*.ts from the sources (new texts arrive unfinished; see README).
translations: configure
	@cmake --build $(BUILD_DIR) --target update_translations

bench: build
	@bash scripts/run-benchmarks $(BUILD_DIR)

# libFuzzer targets in their own clang build; each runs FUZZ_SECONDS on fuzz/corpus/<name>/,
# one after another (a crash ends only its own run). New inputs land in build-fuzz/corpus/,
# crashes in build-fuzz/crashes/.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))

fuzz: bootstrap
	@cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DMIZZPET_FUZZ=ON -DMIZZPET_TESTS=OFF -DMIZZPET_BENCH=OFF $(CMAKE_FLAGS)
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	@failed=""; for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD_DIR)/corpus/$$t $(FUZZ_BUILD_DIR)/crashes/$$t; \
		echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
		QT_QPA_PLATFORM=offscreen $(FUZZ_BUILD_DIR)/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=20 \
			-rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD_DIR)/crashes/$$t/ \
			$(FUZZ_BUILD_DIR)/corpus/$$t fuzz/corpus/$$t || failed="$$failed $$t"; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz: crashes in$$failed (see $(FUZZ_BUILD_DIR)/crashes/)"; exit 1; fi

install: build
	@cmake --install $(BUILD_DIR)

# build/mizzpet_<version>-<build>_<arch>.deb
package: build
	@cmake --build $(BUILD_DIR) --target package

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf $(BUILD_DIR)

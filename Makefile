# Two commands do everything: `make run` and `make test` (see README.md).
# `make test SANITIZE=1` builds into build-asan with AddressSanitizer, LeakSanitizer and UBSan.
SANITIZE ?= 0
BUILD_DIR ?= $(if $(filter 1,$(SANITIZE)),build-asan,build)
BUILD_TYPE ?= RelWithDebInfo
# CI builds with warnings as errors.
WERROR ?= $(if $(CI),ON,OFF)
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
ifeq ($(SANITIZE),1)
override CMAKE_FLAGS += -DMIZZPET_SANITIZE=ON -DMIZZPET_BENCH=OFF
# Leaks inside system libraries we cannot fix are named one function at a time.
export LSAN_OPTIONS := suppressions=$(CURDIR)/scripts/lsan.supp print_suppressions=0
export ASAN_OPTIONS := detect_leaks=1 abort_on_error=0
export UBSAN_OPTIONS := print_stacktrace=1 halt_on_error=1
endif

.PHONY: run test bench build configure bootstrap install clean format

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

bench: build
	@bash scripts/run-benchmarks $(BUILD_DIR)

install: build
	@cmake --install $(BUILD_DIR)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf $(BUILD_DIR)

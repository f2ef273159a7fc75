# The two entry points of the project (see README.md):
#   make run [FILES="a.MEM b.REC"]   install what is missing, build, start the program
#   make test                        install what is missing, build, run every test headless
BUILD ?= build
FILES ?=
JOBS ?= $(shell nproc)
# Hash sources relative to the checkout, so that a fresh clone in another folder
# (as CI makes) reuses the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps configure build run test test-asan bench fuzz clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without FILES the demo folder is written once into the build tree and its main
# recording opens.
run: build
	@if [ -z "$(FILES)" ]; then \
	  $(BUILD)/src/app/lumetra "$$($(BUILD)/tests/demo/lm_write_demo $(BUILD)/demo)"; \
	else $(BUILD)/src/app/lumetra $(FILES); fi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -LE fuzz -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Fuzz targets need clang's libFuzzer: a separate build tree, run for a bounded time.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DLM_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	cd $(FUZZ_BUILD) && LM_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --output-on-failure -L fuzz

# The program and the desktop tier built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a tree of their own, the tier run there; any report fails its case. Leaks are not looked
# for: the views are never deleted (their windows are), which a leak check reports at exit.
ASAN_BUILD ?= build-asan
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLM_ASAN=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target lumetra lm_write_demo lm_desktop_tests
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -L desktop -j $(JOBS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)

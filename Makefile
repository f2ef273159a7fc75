# The entry points of the project (see README.md):
#   make run [FILES="a.MEM b.REC"]   install what is missing, build, start the program
#   make test                        install what is missing, build, run every test headless
#   make install [PREFIX=.. DESTDIR=..]  build, install under PREFIX (default /usr/local)
#   make package                     build, make the Debian package in the build folder
BUILD ?= build
FILES ?=
JOBS ?= $(shell nproc)
# Hash sources relative to the checkout, so that a fresh clone in another folder
# (as CI makes) reuses the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps configure build run test test-asan bench fuzz clean install package

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without FILES the demo folder is written once into the build tree and its main
# recording opens.
run: build
	@if [ -z "$(FILES)" ]; then \
	  $(BUILD)/src/app/lumetra "$$($(BUILD)/tests/demo/lm_write_demo $(BUILD)/demo)"; \
	else $(BUILD)/src/app/lumetra $(FILES); fi

# The project's own test run builds with warnings as errors (kept in the build folder's cache).
test: CMAKE_ARGS += -DLM_WERROR=ON
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -LE fuzz -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Fuzz targets need clang's libFuzzer: a separate build tree (AddressSanitizer and
# UndefinedBehaviorSanitizer, leaks checked), only the fuzz targets built, each run for a
# bounded time.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DLM_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	cd $(FUZZ_BUILD) && LM_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --output-on-failure -L fuzz

# The program, its desktop entry, file types and icons under PREFIX, staged below DESTDIR
# when that is given; sudo only where the user may not write.
PREFIX ?= /usr/local
install: build
	@dest="$(DESTDIR)$(PREFIX)"; while [ ! -e "$$dest" ]; do dest=$$(dirname "$$dest"); done; \
	sudo=; [ -w "$$dest" ] || sudo=sudo; \
	$$sudo env DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package of the same files: $(BUILD)/lumetra_<version>_<architecture>.deb.
package: build
	cd $(BUILD) && cpack

# The program and the desktop tier built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a tree of their own, the tier run there; any report fails its case. Leaks are looked for
# at exit; tests/desktop/lsan.supp names the platform libraries whose own leaks are let pass.
ASAN_BUILD ?= build-asan
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLM_ASAN=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target lumetra lm_write_demo lm_desktop_tests
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/desktop/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -L desktop -j $(JOBS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(ASAN_BUILD)

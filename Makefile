# The entry points of the project (see README.md):
#   make run [FILES="a.MEM b.REC"]   install what the build needs, build the program, start it
#   make test                        install everything, build everything, run every test headless
#   make install [PREFIX=.. DESTDIR=..]  build the program, install it under PREFIX (default /usr/local)
#   make package                     build the program, make the Debian package
# Running, installing and packaging build no test and install no test tool.
BUILD ?= build
FILES ?=
JOBS ?= $(shell nproc)
# Hash sources relative to the checkout, so that a fresh clone in another folder
# (as CI makes) reuses the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps configure build program run test test-asan bench fuzz clean install package release

# Everything the tests need; `scripts/install-deps.sh build` is the program's build alone.
deps:
	@scripts/install-deps.sh test

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLM_TESTS=ON $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program and the demo writer alone. A tree configured before keeps its settings, tests
# included (they are not built here); a new one is configured without them.
program:
	@scripts/install-deps.sh build
	@off=; [ -f $(BUILD)/CMakeCache.txt ] || off=-DLM_TESTS=OFF; \
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $$off $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target lumetra lm_write_demo

# Without FILES the demo folder is written once into the build tree and its main
# recording opens.
run: program
	@if [ -z "$(FILES)" ]; then \
	  $(BUILD)/src/app/lumetra "$$($(BUILD)/tests/demo/lm_write_demo $(BUILD)/demo)"; \
	else $(BUILD)/src/app/lumetra $(FILES); fi

# The project's own test run builds with warnings as errors (kept in the build folder's cache).
# The seeded random-input case is left to test-asan, where its faults are told by the sanitisers.
test: CMAKE_ARGS += -DLM_WERROR=ON
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -LE 'fuzz|random' -j $(JOBS)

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

# What is installed and packaged is built in a tree of its own, without tests and hardened
# as a distribution's package build is (checked buffer functions, relro and now).
RELEASE_BUILD ?= build-release
release:
	@cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLM_TESTS=OFF \
	  -DLM_HARDEN=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS) --target lumetra lm_desktop_icons lm_package_docs

# The program, its desktop entry, file types and icons under PREFIX, staged below DESTDIR
# when that is given; sudo only where the user may not write.
PREFIX ?= /usr/local
install:
	@scripts/install-deps.sh build
	@$(MAKE) --no-print-directory release
	@dest="$(DESTDIR)$(PREFIX)"; while [ ! -e "$$dest" ]; do dest=$$(dirname "$$dest"); done; \
	sudo=; [ -w "$$dest" ] || sudo=sudo; \
	$$sudo env DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)"

# The Debian package of the same files: $(RELEASE_BUILD)/lumetra_<version>_<architecture>.deb.
package:
	@scripts/install-deps.sh package
	@$(MAKE) --no-print-directory release
	cd $(RELEASE_BUILD) && cpack

# Every test (the headless suite and the desktop tier) built with AddressSanitizer and
# UndefinedBehaviorSanitizer in a tree of its own and run there; any report fails its test.
# Leaks are looked for at exit; tests/desktop/lsan.supp names the platform libraries whose own
# leaks are let pass. The two tests that cannot hold under a sanitiser leave themselves out of
# that tree, each where it is defined. The seeded random-input case runs ten minutes here.
ASAN_BUILD ?= build-asan
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLM_ASAN=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LM_RANDOM_SECONDS=600 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/desktop/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -LE fuzz -j $(JOBS)

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD) $(ASAN_BUILD)

# The two commands of the README are `make run` and `make test`.
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE ?= cmake

BUILD       := build
BUILD_ASAN  := build-asan
BUILD_BENCH := build-bench
BUILD_RELEASE := build-release

.PHONY: all deps build build-release run test test-asan bench fuzz format clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDDZ_BUILD_BENCH=OFF

build: deps $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

run: build
	@tools/run.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

test-asan: deps
	$(CMAKE) -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDDZ_SANITIZE=ON -DDDZ_BUILD_BENCH=OFF -DDDZ_BUILD_JNI=ON
	$(CMAKE) --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		ctest --output-on-failure -j $(JOBS) --timeout 900

# The whole tree (programs, tests, benchmarks, JNI library) in the Release configuration:
# -O3 without assertions, where the compiler's warnings differ from the tested build's.
# Built only; the tests run in the builds above.
build-release: deps
	$(CMAKE) -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build $(BUILD_RELEASE) -j $(JOBS)

bench: deps
	$(CMAKE) -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DDDZ_BUILD_TESTS=OFF -DDDZ_BUILD_JNI=OFF
	$(CMAKE) --build $(BUILD_BENCH) -j $(JOBS) --target benchmarks
	set -e; for b in $(BUILD_BENCH)/bench/bench_*; do if [ -x "$$b" ]; then "$$b" --benchmark_min_time=0.2; fi; done

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH) $(BUILD_RELEASE) build-fuzz out

# The packet decoder's libFuzzer target (clang), for FUZZ_SECONDS seconds, then the
# voice-pack unpacker's for FUZZ_ZIP_SECONDS, then the web answer, XML and layout /
# animation targets for FUZZ_OTHER_SECONDS each.
FUZZ_SECONDS ?= 60
FUZZ_ZIP_SECONDS ?= 20
FUZZ_OTHER_SECONDS ?= 10
BUILD_FUZZ := build-fuzz
fuzz: deps
	CC=clang CXX=clang++ CXXFLAGS=-fsanitize=fuzzer-no-link $(CMAKE) -S . -B $(BUILD_FUZZ) \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDDZ_BUILD_FUZZ=ON -DDDZ_SANITIZE=ON \
		-DDDZ_BUILD_BENCH=OFF -DDDZ_BUILD_JNI=OFF
	$(CMAKE) --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_net_packet fuzz_zip_entries \
		fuzz_web_answers fuzz_config_xml fuzz_layout_json
	mkdir -p $(BUILD_FUZZ)/corpus $(BUILD_FUZZ)/corpus-zip $(BUILD_FUZZ)/corpus-web \
		$(BUILD_FUZZ)/corpus-xml $(BUILD_FUZZ)/corpus-layout
	$(BUILD_FUZZ)/tests/fuzz/fuzz_net_packet -max_total_time=$(FUZZ_SECONDS) -max_len=4096 $(BUILD_FUZZ)/corpus
	$(BUILD_FUZZ)/tests/fuzz/fuzz_zip_entries -max_total_time=$(FUZZ_ZIP_SECONDS) -max_len=8192 $(BUILD_FUZZ)/corpus-zip
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp $(BUILD_FUZZ)/tests/fuzz/fuzz_web_answers -max_total_time=$(FUZZ_OTHER_SECONDS) -max_len=8192 $(BUILD_FUZZ)/corpus-web
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp $(BUILD_FUZZ)/tests/fuzz/fuzz_config_xml -max_total_time=$(FUZZ_OTHER_SECONDS) -max_len=8192 $(BUILD_FUZZ)/corpus-xml
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp $(BUILD_FUZZ)/tests/fuzz/fuzz_layout_json -max_total_time=$(FUZZ_OTHER_SECONDS) -max_len=8192 $(BUILD_FUZZ)/corpus-layout

# The two everyday commands: `make run` and `make test`. CMake does the real work.
JOBS    ?= $(shell nproc)
WERROR  ?= OFF
REL     := build
SAN     := build-san
CMAKE_FLAGS := -G Ninja -DMEMORA_WERROR=$(WERROR)

.PHONY: all deps build build-tests build-san build-fuzz run test soak bench dist deb test-deb \
        format format-check clean

all: build

# Each target asks scripts/ensure-deps.sh for its own lists of Debian packages (named there):
# build for the programs, test for the tests, fuzz for the libFuzzer build, and so on.
ENSURE := scripts/ensure-deps.sh

deps:
	@$(ENSURE) build

# The release programs. A new build/ is configured without the tests (BUILD_TESTING is off
# by default), so `make run` needs only the build tools; once `make test` has turned them on
# there, `make build` keeps building them, so ctest in build/ never runs stale test programs.
build:
	@$(ENSURE) build
	@cmake -S . -B $(REL) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(REL) -j $(JOBS)

# The release build with its tests and benchmarks, in the same build/.
build-tests:
	@$(ENSURE) build test
	@cmake -S . -B $(REL) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(REL) -j $(JOBS)

build-san:
	@$(ENSURE) build test
	@cmake -S . -B $(SAN) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DMEMORA_SANITIZE=ON \
		-DBUILD_TESTING=ON >/dev/null
	@cmake --build $(SAN) -j $(JOBS)

# The libFuzzer targets, made by clang with the sanitizers in a build of their own; only
# `make soak` runs them.
FUZZ    := build-fuzz
build-fuzz:
	@$(ENSURE) build fuzz
	@cmake -S . -B $(FUZZ) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMEMORA_SANITIZE=ON -DMEMORA_FUZZ=ON \
		-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DBUILD_TESTING=OFF -DMEMORA_WERROR=OFF >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target memora_fuzz_all

# Starts memora in run/, a private working folder of the checkout.
run: build
	@mkdir -p run
	@cd run && exec ../$(REL)/memora

# Every test, first under the address and undefined-behaviour sanitizers, then in the
# release build (the terminal tests drive the release programs in tmux).
# Each run ends by saying how many of its tests were skipped (a tool missing, not root) and why.
test: build-tests build-san
	@scripts/ctest-run.sh $(SAN) -j $(JOBS) --output-on-failure -LE "terminal|e2e"
	@scripts/ctest-run.sh $(REL) -j $(JOBS) --output-on-failure

# The long runs; their report goes to results/ (git-ignored), see docs/reliability.md.
soak:
	@$(ENSURE) build test fuzz
	@$(MAKE) --no-print-directory build-tests build-san build-fuzz
	@MEMORA_FUZZ_BUILD=$(CURDIR)/$(FUZZ) scripts/soak.sh

# The benchmarks; their figures go to results/ (git-ignored), see bench/README.md.
bench:
	@$(ENSURE) build test bench
	@$(MAKE) --no-print-directory build-tests
	@bench/run-all.sh

dist: build
	@cmake --build $(REL) --target dist
	@echo "distribution folder: $(REL)/dist"

# `make deb`: memora_VERSION_ARCH.deb in the checkout, made by dpkg-buildpackage from a copy
# of the sources in build-deb/ (it writes the package beside the source folder), and lintian
# on it. Its tools are a list of their own, so `make run` never installs them.
DEB     := build-deb

deb:
	@$(ENSURE) build deb
	@rm -rf $(DEB) && mkdir -p $(DEB)/src
	@tar -c --exclude-vcs --exclude='./build*' --exclude=./run --exclude=./results \
		--exclude='./*.deb' . \
		| tar -x -C $(DEB)/src
	@cd $(DEB)/src && dpkg-buildpackage -b -us -uc -j$(JOBS)
	@lintian --fail-on error,warning --info $(DEB)/memora_*.changes
	@rm -f memora_*.deb && cp $(DEB)/memora_*.deb .
	@echo "package: $$(ls memora_*.deb)"

# The package as a user gets it, unpacked into a temporary root and run from there.
test-deb:
	@$(ENSURE) build deb package-test
	@$(MAKE) --no-print-directory deb
	@tests/package/deb_test.sh $$(ls memora_*.deb)

# Every C++ file in git, in the layout of .clang-format: `make format` rewrites them,
# `make format-check` (run by CI) names each one that differs and fails.
FORMAT_FILES = $$(git ls-files '*.cpp' '*.h')

format:
	@$(ENSURE) clang-format
	@clang-format -i $(FORMAT_FILES)

format-check:
	@$(ENSURE) clang-format
	@clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf $(REL) $(SAN) $(FUZZ) $(DEB) dist memora_*.deb

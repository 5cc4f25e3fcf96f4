# The two everyday commands: `make run` and `make test`. CMake does the real work.
JOBS    ?= $(shell nproc)
WERROR  ?= OFF
REL     := build
SAN     := build-san
CMAKE_FLAGS := -G Ninja -DMEMORA_WERROR=$(WERROR)

.PHONY: all deps build build-san run test soak bench dist deb deb-deps test-deb format \
        format-check clean

all: build

deps:
	@scripts/ensure-deps.sh

build: deps
	@cmake -S . -B $(REL) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(REL) -j $(JOBS)

build-san: deps
	@cmake -S . -B $(SAN) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DMEMORA_SANITIZE=ON >/dev/null
	@cmake --build $(SAN) -j $(JOBS)

# Starts memora in run/, a private working folder of the checkout.
run: build
	@mkdir -p run
	@cd run && exec ../$(REL)/memora

# Every test, first under the address and undefined-behaviour sanitizers, then in the
# release build (the terminal tests drive the release programs in tmux).
test: build build-san
	@cd $(SAN) && ctest -j $(JOBS) --output-on-failure -LE "terminal|e2e"
	@cd $(REL) && ctest -j $(JOBS) --output-on-failure

soak: build build-san
	@scripts/soak.sh

bench: build
	@bench/run-all.sh

dist: build
	@cmake --build $(REL) --target dist
	@echo "distribution folder: $(REL)/dist"

# `make deb`: memora_VERSION_ARCH.deb in the checkout, made by dpkg-buildpackage from a copy
# of the sources in build-deb/ (it writes the package beside the source folder), and lintian
# on it. Its tools are a list of their own, so `make run` never installs them.
DEB     := build-deb
DEB_DEPS := build-essential debhelper dpkg-dev lintian man-db systemd

deb-deps:
	@scripts/ensure-deps.sh $(DEB_DEPS)

deb: deb-deps
	@rm -rf $(DEB) && mkdir -p $(DEB)/src
	@tar -c --exclude-vcs --exclude='./build*' --exclude=./run --exclude='./*.deb' . \
		| tar -x -C $(DEB)/src
	@cd $(DEB)/src && dpkg-buildpackage -b -us -uc -j$(JOBS)
	@lintian --fail-on error,warning --info $(DEB)/memora_*.changes
	@rm -f memora_*.deb && cp $(DEB)/memora_*.deb .
	@echo "package: $$(ls memora_*.deb)"

# The package as a user gets it, unpacked into a temporary root and run from there.
test-deb: deb
	@tests/package/deb_test.sh $$(ls memora_*.deb)

# Every C++ file in git, in the layout of .clang-format: `make format` rewrites them,
# `make format-check` (run by CI) names each one that differs and fails.
FORMAT_FILES = $$(git ls-files '*.cpp' '*.h')

format:
	@scripts/ensure-deps.sh clang-format
	@clang-format -i $(FORMAT_FILES)

format-check:
	@scripts/ensure-deps.sh clang-format
	@clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf $(REL) $(SAN) $(DEB) dist memora_*.deb

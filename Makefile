# The two everyday commands: `make run` and `make test`. CMake does the real work.
JOBS    ?= $(shell nproc)
WERROR  ?= OFF
REL     := build
SAN     := build-san
CMAKE_FLAGS := -G Ninja -DMEMORA_WERROR=$(WERROR)

.PHONY: all deps build build-san run test soak bench dist clean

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

clean:
	rm -rf $(REL) $(SAN) dist

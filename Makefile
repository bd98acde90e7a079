# The two entry points for a fresh Debian machine:
#   make run   installs what is missing, builds, assembles build/release/runtime and starts the program
#   make test  installs what is missing, builds with sanitizers and runs the whole test suite
#   make package  builds the release and makes the Debian package build/release/modalis_<version>_<arch>.deb
#   make web   installs what is missing and builds the page build/web/modalis.html
JOBS ?= $(shell nproc)

.PHONY: setup build run test bench bench-numpy package web format format-check clean

setup:
	bash scripts/setup.sh

build: setup
	cmake --preset release
	cmake --build build/release -j $(JOBS)

run: build
	cd build/release/runtime && ./modalis $(ARGS)

test: setup
	cmake --preset test
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)

package: build
	cd build/release && cpack -G DEB

# The fonts and the built-in character set come from the native build-time tools.
web: setup
	cmake --preset release
	cmake --build build/release -j $(JOBS) --target modalis_fonts modalis_romfont
	cmake --preset web
	cmake --build build/web -j $(JOBS)
	@echo "The page: build/web/modalis.html (open it in a browser; it needs no server)"

# Every C++ file follows .clang-format: `make format` formats the tree, CI checks it.
format:
	bash scripts/check-format.sh --fix

format-check: setup
	bash scripts/check-format.sh

bench: build
	build/release/bench/modalis_bench

# The field sampler of every kind beside a vectorised numpy twin, from one run.
bench-numpy: build
	/usr/bin/python3 bench/numpy_twin.py --program build/release/bench/modalis_bench

clean:
	rm -rf build

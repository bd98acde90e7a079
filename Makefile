# The two entry points for a fresh Debian machine:
#   make run   installs what is missing, builds, assembles build/release/runtime and starts the program
#   make test  installs what is missing, builds with sanitizers and runs the whole test suite
#   make package  builds the release and makes the Debian package build/release/modalis_<version>_<arch>.deb
JOBS ?= $(shell nproc)

.PHONY: setup build run test bench package clean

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

bench: build
	build/release/bench/modalis_bench

clean:
	rm -rf build

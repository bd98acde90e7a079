#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent: only missing packages are installed. As root it runs apt-get
# directly, otherwise through sudo; with neither it prints the command to run.
set -euo pipefail

# libpng and zlib serve the tests only (reading screenshots back, checking
# the program's own PNG encoder); the program links neither.
# emscripten builds the page (`make web`: it needs no ports) and brings its
# own node dependency; npm installs the page's ZIP archiver from the npm
# registry (once, into the build folder); chromium runs the page in the tests.
# lintian checks the Debian package in the package test.
# Python runs the browser tests' driver, the monkey runs of the screens and
# the sweep of batch runs (mpmath for its closed-form cutoffs); numpy and
# scipy (for its Bessel functions) run the vectorised twin of the field
# sampler that `make bench-numpy` times beside the program. librsvg2-bin's
# rsvg-convert renders the SVG pages in the tests, beside Ghostscript's EPS.
PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libgif-dev libpng-dev libfreetype-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xfonts-100dpi xfonts-base console-setup-linux
  ghostscript librsvg2-bin xvfb xauth xdotool
  dpkg-dev binutils desktop-file-utils groff-base man-db clang-format lintian
  emscripten chromium python3 python3-mpmath python3-numpy python3-scipy
)
# Debian's nodejs comes without npm; a node that brings its own (such as
# NodeSource's, which Debian's npm package would conflict with) is kept.
if ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: please run as root:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi

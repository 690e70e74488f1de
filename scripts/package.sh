#!/usr/bin/env bash
# Builds the Debian package korvelind_<version>_amd64.deb in the build folder (default
# build-package, without the tests) and prints its path.
# Usage: package.sh [BUILD_FOLDER [CMAKE_OPTION ...]]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-package}"
shift || true
bash scripts/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELIND_BUILD_TESTS=OFF "$@" >/dev/null
elif [ $# -gt 0 ]; then
  cmake "$build" "$@" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target Korvelind Korvelindupdate Emblavor KorvelindPrinting \
  korvelind_package_changelog >/dev/null
rm -f "$build"/korvelind_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$(cd "$build" && pwd)"/korvelind_*.deb

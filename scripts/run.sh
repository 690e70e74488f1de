#!/usr/bin/env bash
# Installs what is missing, builds the three programs and starts Korvelind.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVELIND_SETUP_PUBLIC_KEY=""
cmake --build build -j"$(nproc)"
exec build/program/Korvelind

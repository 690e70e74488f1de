#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (headless).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVELIND_BUILD_TESTS=ON \
  -DKORVELIND_SETUP_PUBLIC_KEY="$PWD/tests/updater/signing/test-public.pem"
cmake --build build -j"$(nproc)"
# The store tests run once more on a throw-away PostgreSQL server, removed however the run ends.
postgres_folder=$(mktemp -d)
trap 'bash scripts/test-postgres.sh stop "$postgres_folder"' EXIT
KORVELIND_TEST_POSTGRES=$(bash scripts/test-postgres.sh start "$postgres_folder")
# The soak test restarts it once while twenty seats work.
KORVELIND_TEST_POSTGRES_RESTART="bash $PWD/scripts/test-postgres.sh restart $postgres_folder"
export KORVELIND_TEST_POSTGRES KORVELIND_TEST_POSTGRES_RESTART
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 600)

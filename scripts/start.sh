#!/usr/bin/env bash
# Installs what building and running need, builds the release binaries and
# starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
echo "Building tovelka (release) ..."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVELKA_BUILD_TESTS=OFF >/dev/null
cmake --build build/release
exec build/release/src/ui/tovelka "$@"

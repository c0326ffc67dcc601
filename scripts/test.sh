#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVELKA_SANITIZE=ON -DTOVELKA_BUILD_BENCH=ON >/dev/null
cmake --build build/test
ctest --test-dir build/test --output-on-failure --timeout 600
# Every fuzz target for a short, bounded time on top of the tests.
scripts/fuzz.sh 20

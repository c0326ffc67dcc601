#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test and checks the install.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
echo "Building tovelka and its tests (debug, sanitizers) ..."
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVELKA_SANITIZE=ON -DTOVELKA_BUILD_BENCH=ON >/dev/null
cmake --build build/test
ctest --test-dir build/test --output-on-failure --timeout 600
# What cmake --install puts where a desktop looks for it; the test build is
# installed as it is, since only the files and their contents are checked.
scripts/check-install.sh build/test
# Every fuzz target for a short, bounded time on top of the tests.
scripts/fuzz.sh 20

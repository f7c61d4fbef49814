#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: a release
# build (with the benchmarks and the long processor exercisers) and a build
# with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKADMI_SANITIZE=ON
cmake --build build-asan -j "$jobs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
ctest --test-dir build -j "$jobs" --output-on-failure || status=1
ctest --test-dir build-asan -j "$jobs" --output-on-failure -LE slow || status=1
bash scripts/fuzz.sh 60 || status=1
exit $status

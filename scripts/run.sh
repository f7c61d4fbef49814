#!/usr/bin/env bash
# Installs what is missing, builds the lite program and starts it; arguments go
# to the emulator (a machine option such as -rk, a file to load, -l to load
# without running).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kadmi-lite -j "$(nproc)"
exec build/bin/kadmi-lite "$@"

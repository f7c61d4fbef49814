#!/usr/bin/env bash
# Installs what is missing, builds the lite program and starts it from the
# build's bin directory, which also holds the configuration files, ROMs and
# fonts it reads. Arguments go to the emulator (a machine option such as -rk, a
# file to load, -l to load without running).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
program=build/bin/kadmi-lite
if ! cmake --build build --target kadmi-lite -j "$(nproc)" || [ ! -x "$program" ]; then
  echo "run.sh: $program could not be built (see the messages above)." >&2
  echo "run.sh: 'bash scripts/test.sh' builds and tests everything else." >&2
  exit 1
fi
exec "$program" "$@"

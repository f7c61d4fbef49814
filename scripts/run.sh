#!/usr/bin/env bash
# Installs what is missing, builds the lite program with everything it reads
# at run time (configuration files, the debugger's font) and starts it from the
# build's bin directory, where those files are. Arguments go to the emulator:
# a machine option such as -rk86, a file to load, -l to load without running.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
target=kadmi-lite
program=build/bin/$target
# kadmi_runtime is also a dependency of each program; naming it keeps the data
# and the font up to date whichever program is started here.
if ! cmake --build build --target "$target" kadmi_runtime -j "$(nproc)" || [ ! -x "$program" ]; then
  echo "run.sh: $program could not be built (see the messages above)." >&2
  echo "run.sh: 'bash scripts/test.sh' builds and tests everything else." >&2
  exit 1
fi
exec "$program" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds the program with everything it reads at run
# time (configuration files, the debugger's font) and starts it from the
# build's bin directory, where those files are. The program is kadmi, which
# asks for the machine with its chooser; KADMI_PROGRAM=kadmi-lite starts the
# lite program instead. Arguments go to the emulator (a machine option such as
# -rk86, a file to load, -l to load without running).
set -euo pipefail
cd "$(dirname "$0")/.."
name=${KADMI_PROGRAM:-kadmi}
case "$name" in
  kadmi | kadmi-lite) ;;
  *) echo "run.sh: KADMI_PROGRAM is kadmi or kadmi-lite, not '$name'." >&2; exit 1 ;;
esac
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
program=build/bin/$name
# Each program depends on kadmi_runtime (the copied data and the font) too;
# naming it here keeps them up to date whichever program this starts.
if ! cmake --build build --target "$name" kadmi_runtime -j "$(nproc)" || [ ! -x "$program" ]; then
  echo "run.sh: $program could not be built (see the messages above)." >&2
  echo "run.sh: 'bash scripts/test.sh' builds and tests everything else." >&2
  exit 1
fi
exec "$program" "$@"

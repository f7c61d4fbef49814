#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test twice: in a
# release build (with the benchmarks and the long exercisers, label "slow") and
# in a build with AddressSanitizer and UndefinedBehaviorSanitizer (without the
# slow ones), then fuzzes every fuzz target for two minutes in all. Ends with one
# line adding up both test runs.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
jobs=${KADMI_JOBS:-$(nproc)}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo || exit 1
cmake --build build -j "$jobs" || exit 1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKADMI_SANITIZE=ON || exit 1
cmake --build build-asan -j "$jobs" || exit 1

# Headless: SDL draws nowhere and plays nothing; the wxWidgets tests get a
# virtual X display.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
runner=()
if command -v xvfb-run >/dev/null 2>&1; then
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

status=0
"${runner[@]}" ctest --test-dir build -j "$jobs" --timeout 1200 --output-on-failure 2>&1 | tee build/ctest.log
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
"${runner[@]}" ctest --test-dir build-asan -j "$jobs" --timeout 1200 --output-on-failure -LE slow 2>&1 | tee build-asan/ctest.log
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
bash scripts/fuzz.sh 120 || status=1

# CTest's own summary is "N% tests passed, F tests failed out of T" per run.
passed=0
failed=0
for log in build/ctest.log build-asan/ctest.log; do
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    echo "No CTest summary in $log" >&2
    status=1
    continue
  fi
  f=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  t=$(echo "$line" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
  passed=$((passed + t - f))
  failed=$((failed + f))
done
[ "$failed" -eq 0 ] || status=1
echo "Release and sanitizer runs together:"
echo "ctest: $passed passed, $failed failed"
exit $status

#!/usr/bin/env bash
# Fuzzes the configuration reader, the tape player and the PK8000 CAS loader under AddressSanitizer
# and UndefinedBehaviorSanitizer for a bounded total time (seconds, default
# 60), shared equally between the targets.
# Needs clang with libFuzzer; installs them from Debian when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  { $sudo_cmd apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq clang libclang-rt-dev; } ||
  { DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq clang-14 libclang-rt-14-dev; } || true
fi
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang is not available, nothing fuzzed"
  # Continuous integration must fuzz; a developer without clang may go on.
  [ -n "${CI:-}" ] && exit 1
  exit 0
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKADMI_SANITIZE=ON -DKADMI_FUZZ=ON \
  -DKADMI_FULL=OFF -DKADMI_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# Each target: its name, its seed corpus and its dictionary under tests/fuzz.
targets=(
  "config_reader_fuzzer corpus config.dict"
  "wav_reader_fuzzer wav-corpus wav.dict"
  "pk8000_cas_loader_fuzzer cas-corpus cas.dict"
)
share=$(( seconds / ${#targets[@]} ))
[ "$share" -lt 1 ] && share=1
for target in "${targets[@]}"; do
  read -r name _ _ <<<"$target"
  cmake --build build-fuzz -j "$(nproc)" --target "$name"
done

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  read -r name corpus dict <<<"$target"
  # New inputs go to the build's own corpus; the seeds in the tree stay as they are.
  mkdir -p "build-fuzz/$corpus" build-fuzz/artifacts
  build-fuzz/bin/"$name" -max_total_time="$share" -timeout=10 -max_len=4096 \
    -dict="tests/fuzz/$dict" -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 \
    "build-fuzz/$corpus" "tests/fuzz/$corpus"
  echo "fuzz: $name ran ${share} s without a crash, hang or leak"
done

#!/usr/bin/env bash
# Fuzzes every target of the list below under AddressSanitizer and
# UndefinedBehaviorSanitizer for a bounded total time (seconds, default 120),
# shared equally between the targets, and fails at the first crash, hang or
# leak. Needs clang with libFuzzer; installs them from Debian when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}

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

# The fuzz targets, one a line: the target's name, then the libFuzzer options
# it needs. Target <name> is built from tests/fuzz/<Name>Fuzzer.cpp (in
# CamelCase: rk_file_loader from RkFileLoaderFuzzer.cpp), is seeded from the
# files in tests/fuzz/corpus/<name>/ and takes tests/fuzz/<name>.dict as its
# dictionary when there is one. To add a target, write those files and add
# its line here; nothing else changes, and the total time stays the same.
targets=(
  "config_reader -max_len=4096"
  "wav_reader -max_len=4096"
  "rk_file_loader -max_len=70000"
  "spec_file_loader -max_len=70000"
  "spec_mx_file_loader -max_len=70000"
  "orion_file_loader -max_len=70000"
  "vector_file_loader -max_len=70000"
  "rk_sd_controller -max_len=4096"
  "pk8000_cas_loader -max_len=70000"
  "lvov_file_loader -max_len=90000"
)

# A fuzzer written but left out of the list would never run.
for source in tests/fuzz/*Fuzzer.cpp; do
  camel=$(basename "$source" Fuzzer.cpp)
  name=$(echo "$camel" | sed -E 's/([a-z0-9])([A-Z])/\1_\2/g' | tr '[:upper:]' '[:lower:]')
  listed=no
  for target in "${targets[@]}"; do
    [ "${target%% *}" = "$name" ] && listed=yes
  done
  if [ "$listed" = no ]; then
    echo "fuzz: $source has no line \"$name ...\" in the list of scripts/fuzz.sh" >&2
    exit 1
  fi
done

share=$(( seconds / ${#targets[@]} ))
[ "$share" -lt 1 ] && share=1
executables=()
for target in "${targets[@]}"; do
  executables+=("${target%% *}_fuzzer")
done
cmake --build build-fuzz -j "$(nproc)" --target "${executables[@]}"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build-fuzz/artifacts
for target in "${targets[@]}"; do
  read -r name options <<<"$target"
  dict=()
  [ -f "tests/fuzz/$name.dict" ] && dict=(-dict="tests/fuzz/$name.dict")
  # New inputs go to the build's own corpus; the seeds in the tree stay as they are.
  mkdir -p "build-fuzz/corpus/$name"
  # shellcheck disable=SC2086 # the options are separate words
  build-fuzz/bin/"${name}_fuzzer" -max_total_time="$share" -timeout=10 $options "${dict[@]}" \
    -artifact_prefix="build-fuzz/artifacts/$name-" -print_final_stats=1 \
    "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name"
  echo "fuzz: $name ran ${share} s without a crash, hang or leak"
done

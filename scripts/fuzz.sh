#!/usr/bin/env bash
# Fuzzes the targets of tests/fuzz, each for the seconds given (default 300), all of them or the
# ones named, one after the other, in a clang build with every target instrumented (build-fuzz).
# A target's corpus is tests/fuzz/corpus/<target>: the inputs that found new coverage are merged
# into it, and every crash, leak, timeout or out-of-memory input is saved into it under
# libFuzzer's name for it (crash-<hash>, ...), so that the target's replay test fails until the
# fault is mended. FUZZ_JOBS (default 1) fuzzes a target in that many processes at once.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(sed -n 's/^quorvane_fuzz(NAME \([a-z_]*\) .*/\1/p' tests/fuzz/CMakeLists.txt)

./scripts/setup.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQUORVANE_FUZZ=ON -DQUORVANE_SANITIZE=address \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

export QUORVANE_TEST=1 ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp
# Every input writes files: in memory they cost no disk, and what a crashed input left goes with
# the folder at the end.
memory=/tmp
[ -w /dev/shm ] && memory=/dev/shm
TMPDIR=$(mktemp -d "$memory/quorvane-fuzz-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
# Absolute paths: the targets work in folders of their own.
work=$PWD/build-fuzz/fuzz-work
findings=()
for target in "${targets[@]}"; do
  corpus=$PWD/tests/fuzz/corpus/$target
  rm -rf "$work/$target" && mkdir -p "$work/$target/new" "$work/$target/found"
  echo "== $target: $seconds s"
  # An image of the largest size the readers take (64 M pixels), which a 22-byte TGA can claim,
  # decodes in up to 20 s in this build: only what takes longer is a hang.
  build-fuzz/fuzz/${target}_fuzz "$work/$target/new" "$corpus" -max_total_time="$seconds" -timeout=60 \
    -fork="${FUZZ_JOBS:-1}" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -artifact_prefix="$work/$target/found/" >"$work/$target/log" 2>&1 || true
  tail -n 3 "$work/$target/log"
  build-fuzz/fuzz/${target}_fuzz -merge=1 "$corpus" "$work/$target/new" >>"$work/$target/log" 2>&1
  for found in "$work/$target/found"/{crash,leak,timeout,oom}-*; do
    [ -e "$found" ] || continue
    cp "$found" "$corpus/"
    findings+=("tests/fuzz/corpus/$target/$(basename "$found")")
  done
done

if [ ${#findings[@]} -gt 0 ]; then
  echo "== Findings (the logs are in build-fuzz/fuzz-work/<target>/log):"
  printf '%s\n' "${findings[@]}"
  exit 1
fi
echo "== No findings"

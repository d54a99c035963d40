#!/usr/bin/env bash
# Sets up, builds and runs every test: the plain build (GL tests under Xvfb), then the unit tests
# under AddressSanitizer with UndefinedBehaviorSanitizer, then the threaded tests under ThreadSanitizer;
# the fuzz targets' corpora are replayed in all three.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
jobs=$(nproc)

# A display for the GL tests: the one there is, or a private Xvfb.
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY="$display"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
fi
export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null

build() {  # dir, then cmake options
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

build build
# The sanitizer builds keep assertions on.
build build-asan -DQUORVANE_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug
build build-tsan -DQUORVANE_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
status=0
# Each stage's failures, listed again at the end, where a long log's tail shows them.
rm -f build*/Testing/Temporary/LastTestsFailed*.log
echo "== ThreadSanitizer: threaded tests and the fuzz replays"
ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L 'threads|fuzz' --no-tests=ignore || status=1
echo "== AddressSanitizer and UndefinedBehaviorSanitizer: unit tests"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE 'gl|data' || status=1
echo "== All tests"
ctest --test-dir build --output-on-failure -j"$jobs" || status=1
if [ $status -ne 0 ]; then
  echo "== Failed"
  for dir in build-tsan build-asan build; do
    for log in "$dir"/Testing/Temporary/LastTestsFailed*.log; do
      if [ -s "$log" ]; then sed "s|^|$dir: |" "$log"; fi
    done
  done
fi
exit $status

#!/usr/bin/env bash
# Builds and runs every test: a normal build and a build with AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-deps.sh"
jobs="$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURKWELL_TESTS=ON -DMURKWELL_BENCH=ON
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --no-tests=error --output-on-failure -j "$jobs" --timeout 300
# Once more as one process, as a developer runs them under a debugger: state
# that one test leaves behind (a listener, an environment variable) then
# breaks a later one instead of vanishing with its process.
(cd "$root/build" && timeout 600 ./murkwell_tests --gtest_brief=1)

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMURKWELL_TESTS=ON -DMURKWELL_SANITIZE=ON
cmake --build "$root/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --no-tests=error --output-on-failure -j "$jobs" --timeout 600

if [ -x "$root/fuzz/run-ci.sh" ]; then
  "$root/fuzz/run-ci.sh"
fi
echo "All tests passed."

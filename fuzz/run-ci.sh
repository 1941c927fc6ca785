#!/usr/bin/env bash
# The CI fuzz step: builds the fuzz targets with clang, replays every
# regression input and the seed corpus of each target, then fuzzes each target
# for a short bounded time. Fails on any crash, hang, leak or sanitizer report.
#   FUZZ_SECONDS  fuzzing time per target (default 20)
#   FUZZ_PARALLEL targets run at once (default 4)
#   FUZZ_BUILD_DIR the fuzz build (default build-fuzz)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"
parallel="${FUZZ_PARALLEL:-4}"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMURKWELL_FUZZ=ON -DMURKWELL_TESTS=OFF -DMURKWELL_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

work="$(mktemp -d /tmp/murkwell-fuzz-ci-XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$build/fuzz/make_fuzz_seeds" "$work/seeds"
# The targets' working folders, also those a crashed run leaves behind.
export MURKWELL_FUZZ_TMP="$work/tmp"
mkdir -p "$MURKWELL_FUZZ_TMP"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One target: regressions, seeds, then a bounded fuzzing run. The fuzzing
# corpus starts from the seeds in a scratch folder so nothing is written back.
run_target() {
  local name="$1" bin="$build/fuzz/$1" log="$work/logs/$1.log"
  local regressions="$root/fuzz/regressions/$name" seeds="$work/seeds/$name"
  local common=(-timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 -artifact_prefix="$work/artifacts/$name/")
  mkdir -p "$work/artifacts/$name" "$work/corpus/$name" "$seeds"
  local dict=()
  [ -f "$root/fuzz/dict/$name.dict" ] && dict=(-dict="$root/fuzz/dict/$name.dict")
  [ -f "$work/seeds/$name.dict" ] && dict=(-dict="$work/seeds/$name.dict")
  {
    local inputs=()
    [ -d "$regressions" ] && while IFS= read -r -d '' f; do inputs+=("$f"); done \
      < <(find "$regressions" -type f -print0 | sort -z)
    while IFS= read -r -d '' f; do inputs+=("$f"); done < <(find "$seeds" -type f -print0 | sort -z)
    if [ ${#inputs[@]} -gt 0 ]; then
      echo "== replay of ${#inputs[@]} inputs"
      "$bin" "${common[@]}" "${inputs[@]}" || return 1
    fi
    echo "== fuzzing for ${seconds}s"
    "$bin" "${common[@]}" "${dict[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      "$work/corpus/$name" "$seeds" || return 1
  } >"$log" 2>&1
}

mkdir -p "$work/logs"
targets=()
for src in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done

declare -A pids=()
failed=()
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$name" &
  pids[$name]=$!
  running=$((running + 1))
done
for name in "${targets[@]}"; do
  if wait "${pids[$name]}"; then
    execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/logs/$name.log" | awk '{print $2}')"
    echo "fuzz $name: ok (${execs:-?} executions)"
  else
    failed+=("$name")
    echo "fuzz $name: FAILED"
    tail -n 60 "$work/logs/$name.log"
    mkdir -p "$build/fuzz-artifacts/$name"
    cp -r "$work/artifacts/$name/." "$build/fuzz-artifacts/$name/" 2>/dev/null || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz findings in: ${failed[*]} (inputs kept in $build/fuzz-artifacts/)"
  exit 1
fi
echo "Fuzz step passed."

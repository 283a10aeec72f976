#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined-behaviour sanitizers on)
# and fuzzes each from its seed corpus for a while, then prints each target's executions and
# crashes. New corpus entries and crash inputs go to a work folder outside the repository; copy a
# crash worth keeping into fuzz/corpus/<target>/crash-<what> so that it replays as a test.
#
#   fuzz/run.sh [SECONDS [TARGET]]
#
# SECONDS (or FUZZ_SECONDS) is the time per target, 600 by default; TARGET (or FUZZ_TARGET) picks
# one target (a folder name under fuzz/corpus/). FUZZ_PARALLEL runs that many targets at once
# (default 1), WORK_DIR moves the work folder (default $TMPDIR/dvfuzz or /tmp/dvfuzz) and
# FUZZ_BUILD_DIR the build (default build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${FUZZ_SECONDS:-600}}
only=${2:-${FUZZ_TARGET:-}}
parallel=${FUZZ_PARALLEL:-1}
work=${WORK_DIR:-${TMPDIR:-/tmp}/dvfuzz}
build=${FUZZ_BUILD_DIR:-build/fuzz}

bash scripts/setup-deps.sh clang libfuzzer-14-dev

targets=()
for folder in fuzz/corpus/*/; do
  name=$(basename "$folder")
  if [ -z "$only" ] || [ "$only" = "$name" ]; then targets+=("$name"); fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz target named '$only' (see fuzz/corpus/)" >&2
  exit 2
fi

# The libraries get coverage without libFuzzer's main; the targets add -fsanitize=fuzzer.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDV_SANITIZE=ON -DDV_FUZZ=ON \
  -DDV_BUILD_TESTS=OFF -DCMAKE_C_FLAGS="-O1 -fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

# Files the targets write (extracted archives) go to memory when it can: the extraction writes
# through to the disk.
scratch_root=$work
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm/dvfuzz-$$

fuzz_one() {
  local name=$1
  local dir=$work/$name
  local scratch=$scratch_root/$name-tmp
  mkdir -p "$dir/corpus" "$dir/crashes" "$scratch"
  local dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=("-dict=fuzz/dict/$name.dict")
  # -fork keeps fuzzing past a crash, so one run can count several; stdout carries only the
  # libraries' own chatter.
  TMPDIR=$scratch "$build/fuzz/fuzz_$name" "$dir/corpus" "fuzz/corpus/$name" "${dict[@]}" \
    -fork=1 -ignore_crashes=1 -max_total_time="$seconds" -timeout=10 -close_fd_mask=1 \
    -artifact_prefix="$dir/crashes/" >"$dir/fuzz.log" 2>&1 || true
  rm -rf "$scratch"
}

echo "fuzzing ${targets[*]} for ${seconds}s each, ${parallel} at a time; work folder $work"
for name in "${targets[@]}"; do
  rm -rf "${work:?}/$name/crashes"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  fuzz_one "$name" &
done
wait
rmdir "$scratch_root" 2>/dev/null || true

printf '\n%-22s %14s %8s\n' target executions crashes
for name in "${targets[@]}"; do
  dir=$work/$name
  executions=$(grep -oE '^#[0-9]+' "$dir/fuzz.log" | tail -n 1 | tr -d '#')
  crashes=$(find "$dir/crashes" -type f | wc -l)
  printf '%-22s %14s %8s\n' "$name" "${executions:-?}" "$crashes"
  find "$dir/crashes" -type f | sort | sed 's/^/    /'
done

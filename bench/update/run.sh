#!/usr/bin/env bash
# Package benchmark: the check and install of a 1 GiB game package. Our MD5 of the file (the
# download check) against md5sum, and our unzip (the install's) against Info-ZIP unzip of the same
# archive into an empty folder. Prints the median and range of the times of several runs and the
# ratios of the medians (ours / theirs as speed: above 1 is faster). Not part of CI; the load of
# the machine is printed, since others' work shows in the ranges.
#   bench/update/run.sh            (RUNS=5 SIZE_MIB=1024 WORK_DIR=/tmp/update-bench by default)
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${RUNS:-5}
size_mib=${SIZE_MIB:-1024}
work=${WORK_DIR:-/tmp/update-bench}
build=${BUILD_DIR:-build/bench-update}

# Tools from Debian, installed only when missing.
bash scripts/setup-deps.sh unzip python3 bc
source bench/stats.sh

# The driver, optimised and without sanitizers.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDV_SANITIZE=OFF -DDV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target update_package >/dev/null
driver="$build/bench/update/update_package"

mkdir -p "$work"
package="$work/game_all_package.zip"
if [ ! -f "$package" ] || [ "$(cat "$work/size_mib" 2>/dev/null)" != "$size_mib" ]; then
  echo "generating a package of about ${size_mib} MiB"
  /usr/bin/python3 bench/update/make_package.py "$package" "$size_mib"
  echo "$size_mib" >"$work/size_mib"
fi
echo "package: $(($(stat -c %s "$package") / 1024 / 1024)) MiB, $(unzip -Z1 "$package" | wc -l) entries"
cat "$package" >/dev/null  # read from the page cache in every run

# Both must give the same digest and the same files.
expected_md5=$(md5sum "$package" | cut -d' ' -f1)
[ "$("$driver" md5 "$package" | cut -d' ' -f1)" = "$expected_md5" ] || { echo "md5 differs" >&2; exit 1; }
rm -rf "$work/ours" "$work/theirs"
"$driver" unzip "$package" "$work/ours"
unzip -q -o "$package" -d "$work/theirs"
diff -r "$work/ours" "$work/theirs" >/dev/null || { echo "unzipped files differ" >&2; exit 1; }

declare -A times
# Runs one command (name, command...) and records its wall time in seconds.
measure() {
  local name=$1
  shift
  sync
  local begin end
  begin=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  times[$name]+="$(echo "$end - $begin" | bc -l) "
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in $(seq "$runs"); do
  echo "run $i of $runs"
  measure md5_ours "$driver" md5 "$package"
  measure md5sum md5sum "$package"
  rm -rf "$work/ours" "$work/theirs"
  measure unzip_ours "$driver" unzip "$package" "$work/ours"
  measure unzip_infozip unzip -q -o "$package" -d "$work/theirs"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
rm -rf "$work/ours" "$work/theirs"

printf '\n%-14s %10s  %s\n' step seconds "(median and range of $runs runs)"
declare -A med
for name in md5_ours md5sum unzip_ours unzip_infozip; do
  med[$name]=$(echo "${times[$name]}" | median)
  printf '%-14s %10.3f  %s\n' "$name" "${med[$name]}" "$(echo "${times[$name]}" | range 3)"
done
speed() { echo "$2 / $1" | bc -l; }
printf '\nMD5:   ours / md5sum speed = %.2f (goal >= 0.95)\n' "$(speed "${med[md5_ours]}" "${med[md5sum]}")"
printf 'unzip: ours / unzip speed  = %.2f (goal >= 0.95)\n' "$(speed "${med[unzip_ours]}" "${med[unzip_infozip]}")"

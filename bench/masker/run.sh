#!/usr/bin/env bash
# Masker benchmark: the command-line masker over lines of 1,000 to 128,000 units, plain, nested
# percent-encoded, and of many short entries. Goal: a cost linear in the line, the encoded line
# within three times the plain one. Not part of CI; the load of the machine is printed.
#   bench/masker/run.sh [LENGTH...]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${BUILD_DIR:-build/bench-masker}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDV_SANITIZE=OFF -DDV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target masker_lines >/dev/null

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/masker/masker_lines" "$@"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

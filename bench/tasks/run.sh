#!/usr/bin/env bash
# Task-post benchmark: the cost of one ThreadTimer::Post while 0 to 9,000 posted tasks of the same
# runner still wait to run. Goal: the same cost at every backlog. Not part of CI; the load of the
# machine is printed.
#   bench/tasks/run.sh            (POSTS=500 by default)
set -euo pipefail
cd "$(dirname "$0")/../.."

posts=${POSTS:-500}
build=${BUILD_DIR:-build/bench-tasks}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDV_SANITIZE=OFF -DDV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target thread_timer_post >/dev/null

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/tasks/thread_timer_post" "$posts" 0 1000 4000 9000
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

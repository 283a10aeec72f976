#!/usr/bin/env bash
# Tracking burst benchmark: 2,000 events tracked at once through the tracker manager, against the
# services stand-in on 127.0.0.1 (outside/services) over plain HTTP. Once while the service holds
# first_open, so every accepted event stays in the queue file, and once while it answers at once.
# Prints the threads of the process, the time trackEvent takes, how soon after it returns each event
# is in the queue file, and how many events the service received. Goal: at most a few threads, an
# event in the file within 50 ms at the median. Not part of CI; the load of the machine is printed.
#   bench/tracking/run.sh            (EVENTS=2000 WORK_DIR=/tmp/tracking-bench by default)
set -euo pipefail
cd "$(dirname "$0")/../.."

events=${EVENTS:-2000}
work=${WORK_DIR:-/tmp/tracking-bench}
build=${BUILD_DIR:-build/bench-tracking}

# The driver and the stand-in, optimised and without sanitizers.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDV_SANITIZE=OFF -DDV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target tracking_burst dv_services >/dev/null
driver="$build/bench/tracking/tracking_burst"

services_pid=""
trap '[ -z "$services_pid" ] || { kill "$services_pid" 2>/dev/null; wait "$services_pid" 2>/dev/null || true; }' EXIT

# Runs the driver in a fresh home against a service whose first_open replies are $2.
scenario() {
  local name=$1 first_open=$2
  rm -rf "$work/$name"
  mkdir -p "$work/$name/home"
  local ok='[{"status": 202, "body": "ok"}]'
  cat >"$work/$name/script.json" <<JSON
{"routes": [
  {"method": "POST", "prefix": "/v1.0/s2s/first_open/", "replies": $first_open},
  {"method": "POST", "prefix": "/v1.0/s2s/", "replies": $ok}]}
JSON
  "$build/bin/services" --script "$work/$name/script.json" --log "$work/$name/requests.log" \
    --ready "$work/$name/ready" &
  services_pid=$!
  for _ in $(seq 100); do [ -f "$work/$name/ready" ] && break; sleep 0.1; done
  echo "== $name"
  HOME="$work/$name/home" PLSDK_TRACKING_EVENTS_URL="http://127.0.0.1:$(cat "$work/$name/ready")" \
    "$driver" "$events" "$name"
  kill "$services_pid"
  wait "$services_pid" 2>/dev/null || true
  services_pid=""
  echo "event posts received: $(grep -c '"path":"/v1.0/s2s/inapp/' "$work/$name/requests.log" || true)," \
    "distinct $(grep -o '\\"event_name\\":\\"burst_[0-9]*' "$work/$name/requests.log" | sort -u | wc -l)"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
scenario held '[{"action": "stall"}]'
scenario answering '[{"status": 202, "body": "ok"}]'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# Download benchmark: segdl against curl (one connection) and aria2c (8 connections), each writing
# a 1 GiB file served by nginx on 127.0.0.1 to disk, timed until the file is on the device, once
# at loopback speed and once with nginx holding each request to 16 MiB/s as a CDN does. Prints the
# median and range of the throughputs of several runs, the ratios, segdl's peak memory, and how
# closely a 2 MiB/s speed limit holds.
# Not part of CI; others' work on the machine shows in the ranges, so the load is printed too.
#   bench/segdl/run.sh            (RUNS=5 SIZE_MIB=1024 WORK_DIR=/tmp/segdl-bench by default)
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${RUNS:-5}
size_mib=${SIZE_MIB:-1024}
work=${WORK_DIR:-/tmp/segdl-bench}
build=${BUILD_DIR:-build/bench-segdl}
port=${PORT:-18431}
cdn_rate_mib=16  # per request, as nginx's limit_rate counts

# Tools from Debian, installed only when missing.
bash scripts/setup-deps.sh nginx-light curl aria2 time bc
source bench/stats.sh

# The driver, optimised and without sanitizers.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDV_SANITIZE=OFF -DDV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target segdl_fetch segdl_speed_limit >/dev/null
fetch="$build/bench/segdl/segdl_fetch"

mkdir -p "$work/www" "$work/out" "$work/logs"
source_file="$work/www/big.bin"
if [ "$(stat -c %s "$source_file" 2>/dev/null || echo 0)" -ne $((size_mib * 1024 * 1024)) ]; then
  echo "generating a ${size_mib} MiB file"
  head -c $((size_mib * 1024 * 1024)) /dev/urandom >"$source_file"
fi
expected_md5=$(md5sum "$source_file" | cut -d' ' -f1)

cat >"$work/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx.pid;
error_log $work/logs/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 100000;
  client_body_temp_path $work/logs;
  proxy_temp_path $work/logs;
  fastcgi_temp_path $work/logs;
  uwsgi_temp_path $work/logs;
  scgi_temp_path $work/logs;
  server {
    listen 127.0.0.1:$port;
    root $work/www;
    location /cdn/ {
      alias $work/www/;
      limit_rate ${cdn_rate_mib}m;
    }
  }
}
CONF
nginx -c "$work/nginx.conf" -p "$work" -g 'daemon off;' &
nginx_pid=$!
trap 'kill $nginx_pid 2>/dev/null; wait $nginx_pid 2>/dev/null || true' EXIT
url="http://127.0.0.1:$port/big.bin"
cdn_url="http://127.0.0.1:$port/cdn/big.bin"
for _ in $(seq 100); do curl -sfI "$url" >/dev/null && break; sleep 0.1; done
if ! kill -0 "$nginx_pid" 2>/dev/null; then
  echo "nginx did not start; is port $port taken? (PORT=... picks another)" >&2
  exit 1
fi
limit=$((2 * 1024 * 1024))
limit_file="$work/www/limit.bin"
[ "$(stat -c %s "$limit_file" 2>/dev/null || echo 0)" -eq $((6 * limit)) ] || head -c $((6 * limit)) /dev/urandom >"$limit_file"
cat "$source_file" >/dev/null  # serve from the page cache in every run

out="$work/out/big.bin"
declare -A speeds
peak_kib=0

# Runs one download (tool name, command...) and records its throughput in MiB/s.
measure() {
  local name=$1
  shift
  rm -f "$out" "$out".* "$work/out/time.txt"
  sync
  local begin end
  begin=$(date +%s.%N)
  "$@" >/dev/null
  # segdl reports success only once the file is on the device; the others' time counts that too.
  sync --data "$out"
  end=$(date +%s.%N)
  if [ "$(md5sum "$out" | cut -d' ' -f1)" != "$expected_md5" ]; then
    echo "$name: wrong content" >&2
    exit 1
  fi
  speeds[$name]+="$(echo "$size_mib / ($end - $begin)" | bc -l) "
  if [ -f "$work/out/time.txt" ]; then
    local kib
    kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/out/time.txt")
    if [ "$kib" -gt "$peak_kib" ]; then peak_kib=$kib; fi
  fi
}


echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
patch_slice=$((100 * 1024 * 1024))  # the runtime patch's slice size
limit_ratios=""
for i in $(seq "$runs"); do
  echo "run $i of $runs"
  measure segdl_1 /usr/bin/time -v -o "$work/out/time.txt" "$fetch" "$url" "$out" 1
  measure curl_1 curl -sS -o "$out" "$url"
  measure segdl_8 /usr/bin/time -v -o "$work/out/time.txt" "$fetch" "$url" "$out" 8 "$patch_slice"
  measure aria2c_8 aria2c -q -x8 -s8 --allow-overwrite=true --auto-file-renaming=false -d "$work/out" -o big.bin "$url"
  measure cdn_segdl_8 /usr/bin/time -v -o "$work/out/time.txt" "$fetch" "$cdn_url" "$out" 8 "$patch_slice"
  measure cdn_aria2c_8 aria2c -q -x8 -s8 --allow-overwrite=true --auto-file-renaming=false -d "$work/out" -o big.bin "$cdn_url"
  rm -f "$work/out/limit.bin"*
  # Exit 1 only says the run missed the goal; the summary below tells.
  limit_text=$("$build/bench/segdl/segdl_speed_limit" "http://127.0.0.1:$port/limit.bin" "$work/out/limit.bin" "$limit" || true)
  limit_ratios+="$(echo "$limit_text" | awk -F'= ' '/steady median/ {print $2}' | cut -d' ' -f1) "
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

printf '\n%-13s %12s  %s\n' tool "MiB/s" "(median and range of $runs runs)"
declare -A med
for name in segdl_1 curl_1 segdl_8 aria2c_8 cdn_segdl_8 cdn_aria2c_8; do
  med[$name]=$(echo "${speeds[$name]}" | median)
  printf '%-13s %12.1f  %s\n' "$name" "${med[$name]}" "$(echo "${speeds[$name]}" | range 2)"
done
ratio() { echo "$1 / $2" | bc -l; }
printf '\none connection:  segdl / curl   = %.2f (goal >= 0.95)\n' "$(ratio "${med[segdl_1]}" "${med[curl_1]}")"
printf '8 connections:   segdl / curl   = %.2f (goal >= 1.00)\n' "$(ratio "${med[segdl_8]}" "${med[curl_1]}")"
printf '8 connections:   segdl / aria2c = %.2f\n' "$(ratio "${med[segdl_8]}" "${med[aria2c_8]}")"
printf '%s MiB/s per request, 8 connections: segdl / aria2c = %.2f (goal >= 1.00), segdl / %s MiB/s = %.2f (goal >= 0.95)\n' \
  "$cdn_rate_mib" "$(ratio "${med[cdn_segdl_8]}" "${med[cdn_aria2c_8]}")" "$((8 * cdn_rate_mib))" \
  "$(ratio "${med[cdn_segdl_8]}" $((8 * cdn_rate_mib)))"
printf 'segdl peak memory: %.1f MiB (goal < 50 MiB)\n' "$(echo "$peak_kib / 1024" | bc -l)"
printf 'speed limit of %s bytes/s: steady median / limit = %.3f, range %s (goal 0.85 to 1.15)\n' "$limit" \
  "$(echo "$limit_ratios" | median)" "$(echo "$limit_ratios" | range 2)"

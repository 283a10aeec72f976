#!/usr/bin/env bash
# Hall flood benchmark: the real dvLauncher of a plain Debug build (no sanitizers, as players run a
# build with symbols) beside a hall stand-in that floods it once the game runs, then says the word
# that ends the game. Prints, per flood, the launcher's peak resident memory (/usr/bin/time) and the
# time from the hall's last message being out to the launcher's exit (which follows the game's
# close), beside the same run without a flood. Goals: under 64 MB above the run without a flood,
# and under 1 s. Not part of CI; the load of the machine is printed.
#   bench/hall_flood/run.sh [FLOOD...]     (BUILD_DIR=build/bench-halls by default)
# Floods: r2games-notices r2games-endless tencent-texts dravonpc-frames (all by default).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/demo_installation.sh

build=${BUILD_DIR:-build/bench-halls}
bash scripts/setup-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDV_SANITIZE=OFF -DDV_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target dvLauncher crash_watcher dv_playhost dv_demo_game \
  dv_services dv_write_init_data dv_r2games_hall dv_dravonpc_hall dv_qq_lobby >/dev/null
bin=$(cd "$build/bin" && pwd)

hall_pid=""
stop_hall() {
  [ -z "$hall_pid" ] && return
  kill "$hall_pid" 2>/dev/null || true
  wait "$hall_pid" 2>/dev/null || true
  hall_pid=""
}

# The launcher's log as text (its files are UTF-16LE).
launcher_log() { cat "$app"/log/* 2>/dev/null | iconv -f UTF-16LE -t UTF-8 2>/dev/null || true; }

# Waits up to $2 tenths of a second for the command $1 to succeed.
await() {
  for _ in $(seq "$2"); do eval "$1" && return 0; sleep 0.1; done
  return 1
}

# Microseconds since the epoch, once the line $2 is in the file $1 (looked at every millisecond).
time_of_line() {
  while ! grep -qF -- "$2" "$1" 2>/dev/null; do sleep 0.001; done
  echo "${EPOCHREALTIME/./}"
}

# One run: channel $1 with init.dat members $2, launcher arguments $3, the game's script $4, the
# hall program $5 with its start script $6; once the game runs, the hall's script becomes $7 (its
# load rule floods and says the last word), and the last word's log line is $8. Prints "peak_kb ms".
run_once() {
  local op_id=$1 init_extra=$2 args=$3 game=$4 hall=$5 start_script=$6 flood_script=$7 last_line=$8
  demo_begin
  demo_op_id=$op_id demo_init_extra=$init_extra
  demo_package "$game" 1
  demo_serve
  demo_install
  # Installed already, for the channels that start the game without an update check.
  mkdir -p "$app/game"
  cp "$bin/demo_game" "$app/game/$demo_exe_name"
  echo "$game" >"$app/game/game_script.json"
  local hall_dir=$work/hall
  mkdir -p "$hall_dir"
  echo "$start_script" >"$hall_dir/script.json"
  "$bin/$hall" --script "$hall_dir/script.json" --log "$hall_dir/hall.log" --ready "$hall_dir/ready" \
    >/dev/null 2>&1 &
  hall_pid=$!
  await '[ -s "$hall_dir/ready" ]' 100 || { echo "the hall did not start" >&2; exit 1; }
  local port
  port=$(cat "$hall_dir/ready")
  # shellcheck disable=SC2086
  (cd "$app" && exec /usr/bin/time -f '%M' -o "$work/peak" ./dvLauncher ${args//PORT/$port} >/dev/null 2>&1) &
  demo_launcher_pid=$!
  await 'launcher_log | grep -q "game start success"' 1200 || { echo "the game did not start ($work)" >&2; exit 1; }
  echo "$flood_script" >"$hall_dir/script.json.new"
  mv "$hall_dir/script.json.new" "$hall_dir/script.json"
  local flood_start=${EPOCHREALTIME/./}
  local last ended
  last=$(time_of_line "$hall_dir/hall.log" "$last_line")
  wait "$demo_launcher_pid" || true
  ended=${EPOCHREALTIME/./}
  demo_launcher_pid=""
  stop_hall
  echo "$(cat "$work/peak") $(((ended - last) / 1000)) $(((last - flood_start) / 1000))"
  demo_stop_all
  trap - EXIT
}

# A flood and the same run without it: the name, then run_once's arguments but the hall's
# script, then the flood's steps, the last word's steps and its log line.
measure() {
  local name=$1 op_id=$2 init_extra=$3 args=$4 game=$5 hall=$6 start_script=$7
  local flood_steps=$8 last_steps=$9 last_line=${10}
  local quiet flooded
  quiet=$(run_once "$op_id" "$init_extra" "$args" "$game" "$hall" "$start_script" \
    "{\"rules\": [{\"on\": \"load\", \"steps\": [$last_steps]}]}" "$last_line")
  flooded=$(run_once "$op_id" "$init_extra" "$args" "$game" "$hall" "$start_script" \
    "{\"rules\": [{\"on\": \"load\", \"steps\": [$flood_steps, $last_steps]}]}" "$last_line")
  read -r quiet_kb quiet_ms _ <<<"$quiet"
  read -r flood_kb flood_ms sent_ms <<<"$flooded"
  echo "$name (sent in ${sent_ms} ms): peak resident $((flood_kb / 1024)) MB (without the flood" \
    "$((quiet_kb / 1024)) MB), last message to exit ${flood_ms} ms (without the flood ${quiet_ms} ms)"
}

pad() { head -c "$1" /dev/zero | tr '\0' "${2:-x}"; }

r2_key=5f3c9a0e7b214d6c8e1f2a3b4c5d6e7f
r2_start='{"rules": [{"on": "message", "match": {"action": "init"}, "steps": [{"merge": ["probe",
  {"return_action": "init", "code": 0, "data": {"login_param": "{\"uid\":\"42\"}"}}]}]},
  {"on": "message", "text": "h", "steps": [{"probe": true}]}]}'
r2_close='{"send": {"action": "passive_close_game"}}'
# A game that ends when the launcher closes it.
closed_game='{"title": "Flood game", "stay_open": true, "on_close": [{"cmd": 409}]}'
r2() {
  measure "$1" 3389 "\"op_app_key\": \"$r2_key\", " "port_id=PORT action_id=a1 language=en" "$closed_game" \
    r2games_hall "$r2_start" "$2" "$r2_close" '"passive_close_game'
}

dravon_start='{"rules": [{"on": "message", "match": {"msg_id": 1},
  "steps": [{"send": {"msg_id": 1, "error_code": 0, "datastr": "0123456789abcdef"}}]}]}'
dravon() {
  measure "$1" 3604 "" "port=PORT gamealttag=0" "$closed_game" dravonpc_hall "$dravon_start" "$2" \
    '{"send": {"msg_id": 3}}' '{\"msg_id\":3}'
}

lobby_start='{"rules": [{"on": "message", "cmd": "game_exit", "steps": [{"close": 1000}]}]}'
# A game that ends once the lobby's command reaches it.
lobby_game='{"title": "Flood game", "stay_open": false, "commands": [{"cmd": 257, "code": 0}, {"wait_event": true},
  {"cmd": 409}]}'
lobby() {
  measure "$1" 3127 "" "id=7 key=lobby-key port=PORT pfkey=pf-key" "$lobby_game" qqlobby "$lobby_start" "$2" \
    '{"send": {"cmd": "gift"}}' 'cmd\":\"gift'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for flood in "${@:-r2games-notices r2games-endless tencent-texts dravonpc-frames}"; do
  for one in $flood; do
    case "$one" in
      r2games-notices) r2 "R2Games, 200,000 unknown notices of 1.4 KB" \
        "{\"send\": {\"action\": \"unknown_notice\", \"text\": \"$(pad 1000)\"}, \"times\": 200000}" ;;
      r2games-endless) r2 "R2Games, 1 GB without a TAB, then its TAB" \
        "{\"send\": \"$(pad 1048576)\", \"plain\": true, \"times\": 1024}, {\"send\": \"\\t\", \"plain\": true}" ;;
      tencent-texts) lobby "Tencent lobby, 400,000 invalid texts of 1 KB" "{\"send\": \"$(pad 1024)\", \"times\": 400000}" ;;
      dravonpc-frames) dravon "DravonPC, 200,000 unknown frames" \
        "{\"send\": {\"msg_id\": 99, \"text\": \"$(pad 100)\"}, \"times\": 200000}" ;;
      *) echo "no flood $one" >&2; exit 2 ;;
    esac
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

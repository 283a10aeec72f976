#!/usr/bin/env bash
# MG flood benchmark: the real dvLauncher of a plain Debug build (no sanitizers) for channel 3282
# beside the MG SDK stand-in, whose thread calls the pay-closed, rating, rating-view and sign-in
# callbacks without pause from the SDK's start on. The game registers them (its sign-in, rating,
# rating-view and payment requests), then closes after a while (409). Prints, per run, the
# launcher's peak resident memory (/usr/bin/time), the time from the game's 409 to the launcher's
# exit and the exit code (124: stopped after two minutes), beside a run without the flood. Not part of CI; the load is printed.
#   bench/mg_flood/run.sh [RUNS] [GAP_US]   (3 runs, 0 µs; BUILD_DIR=build/bench-mg by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/demo_installation.sh

runs=${1:-3}
gap_us=${2:-0}
build=${BUILD_DIR:-build/bench-mg}
bash scripts/setup-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDV_SANITIZE=OFF -DDV_BUILD_TESTS=ON >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target dvLauncher crash_watcher dv_playhost dv_demo_game \
  dv_services dv_write_init_data dv_mg_sdk >/dev/null
bin=$(cd "$build/bin" && pwd)
demo_exe_name=MgDemoGame.exe

# Microseconds since the epoch, once the line $2 is in the file $1 (looked at every millisecond).
time_of_line() {
  while ! grep -qF -- "$2" "$1" 2>/dev/null; do sleep 0.001; done
  echo "${EPOCHREALTIME/./}"
}

game='{"title": "MG flood game", "commands": [
  {"cmd": 272, "action": "MG_Login", "params": "{}", "delay_ms": 500},
  {"cmd": 272, "action": "MG_IsRating", "params": "{}"},
  {"cmd": 272, "action": "MG_RatingView", "params": "{}"},
  {"cmd": 264, "params": "{\"sku\":\"gem\"}"},
  {"cmd": 409, "delay_ms": 3000}]}'

# One run with the SDK script $1; prints "peak_kb ms_from_409_to_exit exit_code".
run_once() {
  demo_begin
  demo_op_id=3282
  demo_init_extra='"op_app_id": "mg-app-1", "op_game_name": "MgDemoGame", '
  demo_package "$game" 1
  demo_serve
  demo_install
  cp "$bin/MgSDKCSharpDLL.dll" "$app/"
  echo "$1" >"$app/MgSDKCSharpDLL.script"
  # The packaged game's execution alias and the desktop, in the run's world.
  export LOCALAPPDATA=$work/local XDG_DESKTOP_DIR=$work/desktop
  mkdir -p "$LOCALAPPDATA/Microsoft/WindowsApps" "$XDG_DESKTOP_DIR"
  echo alias >"$LOCALAPPDATA/Microsoft/WindowsApps/MgDemoGame.exe"
  local out=$work/launcher.out code=0
  # A launcher that never ends is stopped after two minutes (exit code 124).
  (cd "$app" && exec /usr/bin/time -f '%M' -o "$work/peak" timeout 120 ./dvLauncher >"$out" 2>&1) &
  demo_launcher_pid=$!
  local sent ended
  sent=$(time_of_line "$out" '"cmd":409')
  wait "$demo_launcher_pid" || code=$?
  ended=${EPOCHREALTIME/./}
  demo_launcher_pid=""
  echo "$(tail -n 1 "$work/peak") $(((ended - sent) / 1000)) $code"
  demo_stop_all
  trap - EXIT
}

quiet='{"setup": {"text": "1"}}'
flood="{\"setup\": {\"text\": \"1\"}, \"flood\": {\"events\": [\"PayWindowCloseEvent\", \"IsRatingReviewEvents\",
  \"ShowRatingReviewEvents\", \"LoginCompleteEvents\"], \"text\": \"1\", \"gapUs\": $gap_us}}"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r kb ms code <<<"$(run_once "$quiet")"
echo "without the flood: peak resident $((kb / 1024)) MB, 409 to exit ${ms} ms, exit code $code"
for run in $(seq "$runs"); do
  read -r kb ms code <<<"$(run_once "$flood")"
  echo "flood at ${gap_us} µs, run $run: peak resident $((kb / 1024)) MB, 409 to exit ${ms} ms, exit code $code"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

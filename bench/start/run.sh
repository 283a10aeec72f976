#!/usr/bin/env bash
# Start benchmark: the time from starting dvLauncher to the game process starting, with the game
# already installed and current (the Epic channel's installation of scripts/demo.sh, its services on
# 127.0.0.1). The game's start is the line it prints once it runs and has its parameters, read from
# the launcher's output as it comes. Prints the median and range over the runs (the goal is under
# 0.3 s) and the load of the machine. Not part of CI.
#   bench/start/run.sh            (RUNS=10 BUILD_DIR=build/demo by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/demo_installation.sh
source bench/stats.sh

runs=${RUNS:-10}
demo_build "${BUILD_DIR:-build/demo}"
demo_begin
demo_package '{"title": "Demo game", "commands": [{"cmd": 409}]}' 1
demo_serve
demo_install

# Milliseconds from the launcher's start to the game's first line.
time_to_game() {
  local start line now took=""
  start=${EPOCHREALTIME/./}  # microseconds
  while IFS= read -r line; do
    case "$line" in
      "[game] started"*)
        now=${EPOCHREALTIME/./}
        [ -n "$took" ] || took=$((now - start))
        ;;
    esac
  done < <(cd "$app" && exec ./dvLauncher 2>&1)
  [ -n "$took" ] || { echo "the game did not start" >&2; exit 1; }
  printf '%d.%d' $((took / 1000)) $((took % 1000 / 100))
}

echo "installing the game (first run, not timed)"
time_to_game >/dev/null
[ -f "$app/game/ver.ini" ] || { echo "the game was not installed" >&2; exit 1; }
installed_gets=$(demo_package_gets)

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
times=""
for i in $(seq "$runs"); do
  took=$(time_to_game)
  echo "run $i of $runs: ${took} ms"
  times+="$took "
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "package requests after the install: $(($(demo_package_gets) - installed_gets))"
echo "dvLauncher start to game start, installed game: median $(echo "$times" | median) ms, range $(echo "$times" | range 1) ms (goal: under 300 ms)"

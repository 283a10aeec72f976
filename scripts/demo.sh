#!/usr/bin/env bash
# The launcher's first whole run, shown in the terminal as a person would see it: an installation
# of the Epic channel (3747) in a temporary folder, the remote services on 127.0.0.1, the game
# package downloaded and installed with a progress bar, the game started, its commands relayed, its
# exit and the launcher's; then a second run that starts the installed game at once.
#   scripts/demo.sh            (BUILD_DIR=build/demo, ASSETS_MIB=40 by default)
# Nothing is left running; the demo's folder stays for its logs, without the package.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/demo_installation.sh

echo "installing what is missing and building in Release (${BUILD_DIR:-build/demo})..."
demo_build "${BUILD_DIR:-build/demo}"
demo_keep_folder=1
demo_begin
export DV_DUILIB_SHOW=$work/shown
demo_package '{"title": "Demo game", "params_file": "received_params.json", "commands": [
  {"delay_ms": 400, "cmd": 257, "code": 0},
  {"delay_ms": 400, "cmd": 288, "type": 1, "code": 0, "msg": "the demo game is running"},
  {"delay_ms": 800, "cmd": 295},
  {"delay_ms": 200, "cmd": 409}
]}' "${ASSETS_MIB:-40}"
# The package comes at 8 MB/s a connection, so the download can be watched.
PACKAGE_REPLY='{"bytesPerSecond": 8000000}' demo_serve
demo_install

# --- showing a run ---

bold="" plain=""
if [ -t 1 ]; then
  bold=$(tput bold 2>/dev/null || true)
  plain=$(tput sgr0 2>/dev/null || true)
fi
bar_open=0  # a progress bar is on the terminal's current line
percent=0   # the bar's last percent
desc=""     # the launcher's description line: speed and sizes, or the files unpacked

say() {
  if [ "$bar_open" = 1 ]; then
    echo
    bar_open=0
  fi
  echo "$@"
}

# On a terminal the bar is redrawn in place; elsewhere each new percent is a line.
draw_bar() {
  local width=40 filled line
  filled=$((percent * width / 100))
  line=$(printf '  [%s%s] %3d%%  %s' "$(printf '%*s' "$filled" '' | tr ' ' '#')" \
    "$(printf '%*s' $((width - filled)) '' | tr ' ' '.')" "$percent" "$desc")
  if [ -t 1 ]; then
    printf '\r%s\033[K' "$line"
    bar_open=1
  else
    echo "$line"
  fi
}

# One line of the toolkit: the bar's percent and the description feed the bar, the rest is said.
show_ui() {
  local line=${1#\[ui\] }
  if [[ $line =~ ^[^\"]*\"[^\"]*\"\ lab_desc:\ \"(.*)\"$ ]]; then
    desc=${BASH_REMATCH[1]}
    [ -t 1 ] && [ -n "$desc" ] && draw_bar
    return 0
  fi
  if [[ $line =~ ^[^\"]*\"[^\"]*\"\ lab_fg:\ ([0-9]+)%$ ]]; then
    percent=${BASH_REMATCH[1]}
    draw_bar
    return 0
  fi
  [[ $line =~ \ lab_progress:\  ]] && return 0  # the bar's percent again, as text
  say "  window  $line"
}

# The launcher log's lines about the channel, the game and the end (the log is UTF-16LE).
show_log() {
  local text line
  text=$(iconv -c -f UTF-16LE -t UTF-8 "$1" 2>/dev/null; echo x)
  text=${text%x}
  case "$text" in *$'\n') ;; *) text=${text%$'\n'*}$'\n' ;; esac
  mapfile -t lines <<<"${text%$'\n'}"
  for line in "${lines[@]:$log_seen}"; do
    line=${line%$'\r'}
    case "$line" in
      *"[playhost] game start success"* | *"[channel context] type:"* | *"channel] "* | *"[laun app] call exit"* | *" END "*)
        say "  log     ${line#*: }" ;;
    esac
  done
  log_seen=${#lines[@]}
}

# Everything new since the last look: the toolkit's lines, the launcher's and the game's output,
# the log of this run. Only whole lines are taken; a line being written waits for the next look.
poll() {
  local line log
  while IFS= read -r line; do
    ui_seen=$((ui_seen + 1))
    show_ui "$line"
  done < <(tail -n +$((ui_seen + 1)) "$DV_DUILIB_SHOW")
  while IFS= read -r line; do
    out_seen=$((out_seen + 1))
    case "$line" in
      "[game] started"*) say "  game    ${line#\[game\] } ($((($(date +%s%N) - run_started) / 1000000)) ms after dvLauncher started)" ;;
      "[game]"*) say "  game    ${line#\[game\] }" ;;
    esac
  done < <(tail -n +$((out_seen + 1)) "$work/output")
  log=$(ls -t "$app"/log/main_* 2>/dev/null | head -n 1 || true)
  if [ -n "$log" ] && [ "$log" != "$previous_log" ]; then
    log_file=$log
    show_log "$log"
  fi
}

run_launcher() {
  : >"$DV_DUILIB_SHOW"
  : >"$work/output"
  ui_seen=0 out_seen=0 log_seen=0 log_file="" percent=0 desc=""
  previous_log=$(ls -t "$app"/log/main_* 2>/dev/null | head -n 1 || true)
  local code=0
  run_started=$(date +%s%N)
  (cd "$app" && exec ./dvLauncher >>"$work/output" 2>&1) &
  demo_launcher_pid=$!
  while kill -0 "$demo_launcher_pid" 2>/dev/null; do
    poll
    sleep 0.05
  done
  wait "$demo_launcher_pid" || code=$?
  demo_launcher_pid=""
  poll
  say "  ${bold}dvLauncher exited with $code${plain} after $((($(date +%s%N) - run_started) / 1000000)) ms"
  if [ -s "$work/opened_links" ]; then
    while IFS= read -r line; do say "  link opened after the launcher's end: $line"; done <"$work/opened_links"
    : >"$work/opened_links"
  fi
  say "  log: $log_file"
}

echo
echo "demo folder $work, services on $base"
echo
echo "${bold}first run: the game is not installed${plain}"
gets_before=$(demo_package_gets)
run_launcher
echo "  package requests: $(($(demo_package_gets) - gets_before)); installed: $(tr -d '\r' <"$app/game/ver.ini" 2>/dev/null | tr '\n' ' ')"
echo
echo "${bold}second run: the game is installed and current${plain}"
gets_before=$(demo_package_gets)
run_launcher
echo "  package requests: $(($(demo_package_gets) - gets_before))"
rm -rf "$work/package" "$work/services/pkg" "$app/game/data"
echo
echo "nothing of the demo runs any more; its folder keeps the logs (rm -rf $work)"

# The demo installation, sourced by scripts/demo.sh and bench/start/run.sh: a Release build, an
# installation of the Epic channel (3747) in a temporary folder, the services stand-in on a free
# port of 127.0.0.1 serving the version query and the game package, and the end of it all.
#
#   demo_build BUILD_DIR              sets $bin
#   demo_begin                        sets $work, $app, $base; traps the end
#   demo_package SCRIPT_JSON MIB      the package: the demo game as DemoGame.exe, its script, MIB of assets
#   demo_serve                        the services' routes (needs the package)
#   demo_install                      the installation: programs, skins, init.dat, custom.dat;
#                                     channel $demo_op_id (3747 when unset), with the init.dat
#                                     members $demo_init_extra (JSON members and a comma) too
#   demo_package_gets                 the package requests the services took so far
#
# Ends every process it started, or that started from the demo's folder, when the shell exits; the
# folder is removed then unless demo_keep_folder is 1.

demo_exe_name=DemoGame.exe

demo_build() {
  bash scripts/setup-deps.sh
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDV_SANITIZE=OFF -DDV_BUILD_TESTS=ON >/dev/null
  cmake --build "$1" --parallel "$(nproc)" \
    --target dvLauncher crash_watcher dv_playhost dv_demo_game dv_services dv_write_init_data >/dev/null
  bin=$(cd "$1/bin" && pwd)
}

demo_services_pid=""
demo_launcher_pid=""

# Every process whose program lies in the demo's folder (launchers, the crash server they start,
# the game) and the services, by their ids.
demo_stop_all() {
  local pids=() pid exe
  [ -n "$demo_launcher_pid" ] && pids+=("$demo_launcher_pid")
  for exe in /proc/[0-9]*/exe; do
    pid=${exe#/proc/}
    pid=${pid%/exe}
    case "$(readlink "$exe" 2>/dev/null)" in "$work"/*) pids+=("$pid") ;; esac
  done
  [ -n "$demo_services_pid" ] && pids+=("$demo_services_pid")
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  [ "${demo_keep_folder:-0}" = 1 ] || rm -rf "$work"
}

demo_begin() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/dvdemo.XXXXXX")
  app=$work/install/app
  trap demo_stop_all EXIT
  trap 'exit 130' INT TERM
  # The stand-ins' state in the demo's folder, never the user's.
  export DV_WIN32_ROOT=$work/win32 HOME=$work/home TMPDIR=$work/tmp
  export XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
  mkdir -p "$DV_WIN32_ROOT" "$TMPDIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  # Links the launcher opens are written down, not opened.
  printf '#!/bin/sh\necho "$1" >>"%s/opened_links"\n' "$work" >"$work/open_link"
  chmod +x "$work/open_link"
  export DV_WIN32_URL_HANDLER=$work/open_link

  # First with no routes, to learn the port the addresses need.
  mkdir -p "$work/services/pkg"
  echo '{"routes": []}' >"$work/services/script.json"
  "$bin/services" --script "$work/services/script.json" --log "$work/services/requests.log" \
    --ready "$work/services/ready" 2>"$work/services/errors" &
  demo_services_pid=$!
  for _ in $(seq 200); do [ -s "$work/services/ready" ] && break; sleep 0.05; done
  base=http://127.0.0.1:$(cat "$work/services/ready")
}

demo_package() {
  rm -rf "$work/package"
  mkdir -p "$work/package/data"
  cp "$bin/demo_game" "$work/package/$demo_exe_name"
  echo "$1" >"$work/package/game_script.json"
  head -c $(($2 * 1024 * 1024)) /dev/urandom >"$work/package/data/assets.pak"
  (cd "$work/package" && cmake -E tar cf "$work/services/pkg/game.zip" --format=zip -- *)
}

# A text as a JSON string.
demo_json_quote() {
  local text=${1//\\/\\\\}
  printf '"%s"' "${text//\"/\\\"}"
}

# An installation without the game (ver_code 0) gets the package of 1.0.1; one at 1 is current.
# PACKAGE_REPLY (optional) is a files-route reply for the package's GETs, such as a pace.
demo_serve() {
  local md5 version full current pace=${PACKAGE_REPLY:-}
  [ -n "$pace" ] || pace='{}'
  md5=$(md5sum "$work/services/pkg/game.zip" | cut -d' ' -f1)
  version='"game_id": "408", "op_id": "3747", "external_version": "1.0.1", "interior_version": "1"'
  full=$(demo_json_quote "{\"code\": 0, \"message\": \"ok\", \"data\": {$version, \"url\": \"$base/pkg/game.zip\", \"md5\": \"$md5\"}}")
  current=$(demo_json_quote "{\"code\": 0, \"message\": \"ok\", \"data\": {$version}}")
  cat >"$work/services/script.json.new" <<EOF
{"routes": [
  {"method": "GET", "path": "/client/update", "query": {"interior_version": "0"}, "replies": [{"body": $full}]},
  {"method": "GET", "path": "/client/update", "replies": [{"body": $current}]},
  {"method": "POST", "path": "/collect", "replies": [{"body": $(demo_json_quote '{"code":0}')}]},
  {"method": "GET", "prefix": "/pkg/", "files": "pkg", "replies": [$pace]},
  {"method": "HEAD", "prefix": "/pkg/", "files": "pkg"}
]}
EOF
  mv "$work/services/script.json.new" "$work/services/script.json"
}

demo_install() {
  mkdir -p "$app/res/data"
  local program
  for program in dvLauncher crash_watcher.exe playhost.dll; do cp "$bin/$program" "$app/"; done
  cp -r res/res.xml res/xml res/lang "$app/res/"
  cat >"$work/init.json" <<EOF
{${demo_init_extra:-}"op_id": "${demo_op_id:-3747}", "game_id": "408", "game_name": "Demo game", "exe_name": "$demo_exe_name",
 "update_url": "$base", "collect_url": "$base/collect", "dravo_sdk_url": "demo-namespace",
 "epic_catalog_item_id": "0123456789abcdef0123456789abcdef", "epic_artifact_id": "fedcba9876543210fedcba9876543210"}
EOF
  "$bin/write_init_data" "$app" "$work/init.json" >/dev/null
  echo '{"wnd_visible": 1, "wnd_title": "Demo game launcher"}' >"$app/res/data/custom.dat"
}

demo_package_gets() { grep -c '"method":"GET","path":"/pkg/' "$work/services/requests.log" 2>/dev/null || true; }

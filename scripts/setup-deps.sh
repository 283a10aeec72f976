#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and those named as arguments (the
# tools of the benchmarks and the fuzzing). Quiet when all are present.
#   scripts/setup-deps.sh [PACKAGE...]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git unzip python3
  libcurl4-openssl-dev libssl-dev zlib1g-dev libminizip-dev
  libjsoncpp-dev nlohmann-json3-dev libpugixml-dev libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev lld
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers on and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
# No file includes a header of a higher layer or another folder's private one (include_rules.txt).
python3 scripts/check_includes.py
build=${BUILD_DIR:-build/test}
# Line tables only (-g1): the sanitizers' reports keep file and line, and compiling and linking
# without the full debug information takes a fifth less time.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDV_SANITIZE=ON -DDV_BUILD_TESTS=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
cmake --build "$build" --parallel "$(nproc)"
# Twice as many tests as cores: most of a test's time is spent waiting on its child processes.
ctest --test-dir "$build" --output-on-failure --parallel "$((2 * $(nproc)))" --timeout 600

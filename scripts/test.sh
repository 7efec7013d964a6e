#!/usr/bin/env bash
# Builds Deadhaul and runs every test, then builds the web page and plays it in headless
# Chromium; exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check_includes.sh
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs" "$@"
# The same game built for the web and played in headless Chromium (DEADHAUL_WEB_TEST=0 skips).
if [ "${DEADHAUL_WEB_TEST:-1}" != 0 ]; then
  bash scripts/web/browser_test.sh
fi

#!/usr/bin/env bash
# Builds Deadhaul and runs every test: the include check, the one-node Slurm run of the
# simulator's shards, every ctest program, and the web page played in headless Chromium.
# Exits non-zero when any of them fails, after running the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
# Set-up first: the include check runs clang-format, which setup.sh installs.
bash scripts/setup.sh
bash scripts/check_includes.sh
jobs=$(nproc 2>/dev/null || echo 2)
failed=()
# The simulator's shards as a Slurm job array on a one-node cluster started for the test.
bash scripts/cluster/test_slurm.sh || failed+=("the Slurm test (test_slurm above)")
ctest --test-dir build --output-on-failure -j "$jobs" "$@" || failed+=("ctest (its list above)")
# The same game built for the web and played in headless Chromium (DEADHAUL_WEB_TEST=0 skips).
if [ "${DEADHAUL_WEB_TEST:-1}" != 0 ]; then
  bash scripts/web/browser_test.sh || failed+=("the browser test (its failing step above)")
fi
if ((${#failed[@]})); then
  printf 'test.sh: failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "test.sh: every test passed"

#!/usr/bin/env bash
# Builds Deadhaul and runs every test; exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check_includes.sh
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# The simulator's shards as a Slurm job array on a one-node cluster started for the test; it runs
# before ctest, so that ctest's summary stays the last line, and fails the script after it.
slurm=0
bash scripts/cluster/test_slurm.sh || slurm=1
ctest --test-dir build --output-on-failure -j "$jobs" "$@"
if [ "$slurm" -ne 0 ]; then
  echo "test.sh: the Slurm test failed (test_slurm above)" >&2
  exit 1
fi

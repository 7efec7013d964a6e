#!/usr/bin/env bash
# One shard of a `deadhaul sim` sweep per task of a Slurm job array:
#
#   sbatch --array=1-N scripts/cluster/sim.sbatch OUT [deadhaul sim options...]
#
# Task K plays `deadhaul sim --shard K/N --jobs <its CPUs> --out OUT/shard-K` with the options
# given (--levels is needed; --shard, --jobs and --out are set here). Once every task is done,
# `deadhaul sim merge OUT OUT/shard-*` checks the shards and writes the summary and the plots.
# Number the array 1-N. To play task K again alone, say how many there are:
#   sbatch --array=K --export=ALL,SHARDS=N scripts/cluster/sim.sbatch OUT ...
# DEADHAUL names the game program; by default build/deadhaul of the folder sbatch ran in.
#SBATCH --job-name=deadhaul-sim
#SBATCH --cpus-per-task=4
#SBATCH --output=deadhaul-sim-%A_%a.out
set -euo pipefail

die() {
  echo "sim.sbatch: $*" >&2
  exit 2
}

[ $# -ge 1 ] || die "usage: sbatch --array=1-N sim.sbatch OUT [deadhaul sim options...]"
[ -n "${SLURM_ARRAY_TASK_ID:-}" ] || die "not a task of a job array: submit with sbatch --array=1-N"
out=$1
shift
k=$SLURM_ARRAY_TASK_ID
if [ -n "${SHARDS:-}" ]; then
  n=$SHARDS
elif [ "${SLURM_ARRAY_TASK_MIN:-}" = 1 ] &&
     [ "${SLURM_ARRAY_TASK_MAX:-}" = "${SLURM_ARRAY_TASK_COUNT:-}" ]; then
  n=$SLURM_ARRAY_TASK_COUNT
else
  die "number the array 1-N without gaps or steps (this one is ${SLURM_ARRAY_TASK_MIN:-?}-${SLURM_ARRAY_TASK_MAX:-?} with ${SLURM_ARRAY_TASK_COUNT:-?} tasks), or give SHARDS=N"
fi
program=${DEADHAUL:-${SLURM_SUBMIT_DIR:-$PWD}/build/deadhaul}
[ -x "$program" ] || die "no game program at $program (set DEADHAUL=/path/to/deadhaul)"
jobs=${SLURM_CPUS_PER_TASK:-1}
echo "sim.sbatch: shard $k/$n on $(hostname) with $jobs workers into $out/shard-$k"
exec "$program" sim --shard "$k/$n" --jobs "$jobs" --out "$out/shard-$k" "$@"

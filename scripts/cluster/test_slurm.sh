#!/usr/bin/env bash
# Plays a small balance simulation as a Slurm job array on a one-node cluster started here, merges
# the shards and checks that the summary is byte for byte the one a single machine writes.
# The controller and the node daemon listen on 127.0.0.1 on free ports picked now, with a munge
# key made for the test; every file is in a temporary folder, and the daemons are stopped at the
# end, failed or not. The daemons need root: run by another user, the test is skipped.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
program=${DEADHAUL:-$root/build/deadhaul}
wait_limit=${SLURM_TEST_WAIT:-300}  # seconds allowed to the job array

say() { echo "test_slurm: $*"; }

if [ "$(id -u)" -ne 0 ]; then
  say "SKIPPED: the Slurm and munge daemons need root on this machine (CI runs the test as root)"
  exit 0
fi
for c in munged munge slurmctld slurmd sbatch squeue scontrol sinfo; do
  command -v "$c" >/dev/null ||
    { echo "test_slurm: FAILED: $c is missing: install slurm-wlm and munge (scripts/setup.sh)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "test_slurm: FAILED: no game program at $program (build first)" >&2; exit 1; }

tmp=$(mktemp -d /tmp/deadhaul-slurm.XXXXXX)
chmod 711 "$tmp"  # munged wants its socket's folder searchable
step="setting up"
show_logs() {
  for f in "$tmp"/*.log "$tmp"/task-*.out; do
    [ -f "$f" ] || continue
    echo "---- $f (last lines)" >&2
    tail -n 25 "$f" >&2
  done
}
stop_daemons() {
  local name pid i
  for name in slurmd slurmctld munged; do
    [ -s "$tmp/$name.pid" ] || continue
    pid=$(cat "$tmp/$name.pid")
    kill "$pid" 2>/dev/null || continue
    for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
}
finish() {
  local rc=$?
  trap - EXIT
  if [ "$rc" -ne 0 ]; then
    echo "test_slurm: FAILED while $step" >&2
    show_logs
  fi
  stop_daemons
  rm -rf "$tmp"
  exit "$rc"
}
trap finish EXIT
trap 'exit 130' INT TERM
fail() {
  echo "test_slurm: $*" >&2
  exit 1
}
# Polls `$@` every half second until it succeeds or `limit` seconds have passed.
wait_for() {
  local limit=$1 i
  shift
  for ((i = 0; i < limit * 2; i++)); do "$@" && return 0; sleep 0.5; done
  return 1
}

step="picking free ports"
read -r ctld_port node_port < <(/usr/bin/python3 - <<'PY'
import socket
socks = [socket.socket() for _ in range(2)]
for s in socks:
    s.bind(("127.0.0.1", 0))
print(*[s.getsockname()[1] for s in socks])
PY
)
host=$(hostname -s)

step="starting munged"
dd if=/dev/urandom of="$tmp/munge.key" bs=1024 count=1 status=none
chmod 400 "$tmp/munge.key"
munged --key-file "$tmp/munge.key" --socket "$tmp/munge.socket" --pid-file "$tmp/munged.pid" \
  --log-file "$tmp/munged.log" --seed-file "$tmp/munge.seed" --force
wait_for 10 test -S "$tmp/munge.socket" || fail "munged made no socket"
munge -S "$tmp/munge.socket" -n | unmunge -S "$tmp/munge.socket" >/dev/null ||
  fail "munge cannot check its own credential"

step="writing slurm.conf"
mkdir -p "$tmp/state" "$tmp/spool"
cat >"$tmp/slurm.conf" <<CONF
ClusterName=deadhaul-test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$node_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$tmp/munge.socket
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/slurmctld.log
SlurmdLogFile=$tmp/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SlurmdParameters=config_overrides
MpiDefault=none
ReturnToService=2
MailProg=/bin/true
NodeName=$host NodeAddr=127.0.0.1 CPUs=4 State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
echo "# no cgroups here: proctrack/linuxproc and task/none" >"$tmp/cgroup.conf"
export SLURM_CONF=$tmp/slurm.conf

step="starting slurmctld on port $ctld_port"
slurmctld -i
wait_for 30 scontrol ping >/dev/null 2>&1 || fail "slurmctld does not answer"
step="starting slurmd on port $node_port"
slurmd -N "$host"
node_idle() { [ "$(sinfo -h -N -n "$host" -o %T 2>/dev/null)" = idle ]; }
wait_for 60 node_idle || fail "the node did not come up idle: $(sinfo -h -N -o '%N %T %E' 2>&1)"

# A tiny sweep: 12 games of levels 1-2, four shards of three games, one CPU each.
sim_options=(--runs 6 --levels 1-2 --seed 11 --game-seconds 120)
step="submitting the job array"
job=$(sbatch --parsable --array=1-4 --cpus-per-task=1 --chdir="$tmp" \
  --output="$tmp/task-%a.out" --export=ALL,DEADHAUL="$program" \
  "$root/scripts/cluster/sim.sbatch" "$tmp/sweep" "${sim_options[@]}")
say "job array $job submitted"
step="waiting for job array $job (at most $wait_limit s)"
array_done() { [ -z "$(squeue -h -j "$job" -o %i 2>/dev/null)" ]; }
wait_for "$wait_limit" array_done || fail "job array $job still running after $wait_limit s"
step="checking the tasks of job array $job"
states=$(scontrol -o show job "$job" | grep -o 'ArrayTaskId=[0-9]* .*JobState=[A-Z_]*' |
  sed -E 's/ArrayTaskId=([0-9]+) .*JobState=([A-Z_]+)/\1 \2/' | sort -n)
echo "$states" | sed 's/^/test_slurm: task /'
[ "$(echo "$states" | grep -c ' COMPLETED$')" = 4 ] || fail "not every task completed"

step="merging the shards"
"$program" sim merge "$tmp/merged" "$tmp"/sweep/shard-*
[ -s "$tmp/merged/by_level.png" ] || fail "the merge drew no plots"
step="playing the same simulation on this machine"
"$program" sim "${sim_options[@]}" --jobs 4 --no-plots --out "$tmp/local" 2>/dev/null
step="comparing the merged results with the local ones"
cmp "$tmp/local/summary.json" "$tmp/merged/summary.json" || fail "summary.json differs"
cmp "$tmp/local/runs.jsonl" "$tmp/merged/runs.jsonl" || fail "runs.jsonl differs"
step="checking that a missing shard is refused"
rm -rf "$tmp/sweep/shard-3"
if "$program" sim merge --no-plots "$tmp/refused" "$tmp"/sweep/shard-* 2>"$tmp/refused.txt"; then
  fail "merge accepted three shards of four"
fi
grep -q "shard 3/4 is missing" "$tmp/refused.txt" || fail "merge did not name shard 3/4: $(cat "$tmp/refused.txt")"
say "passed: 4 shards on Slurm merged into the summary a single machine writes"

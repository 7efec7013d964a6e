#!/usr/bin/env bash
# Builds the game program and plays it: in a window where there is a display, headless
# otherwise. Tests and benchmarks are built by scripts/test.sh, not here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --target deadhaul
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/deadhaul "$@"
fi

# Headless, the bot plays one run from the menu. It plays on a throwaway data folder unless the
# caller names one, so that trying the game never touches the player's own save.
data=()
for arg in "$@"; do
  case "$arg" in --data-dir|--data-dir=*) data=(keep) ;; esac
done
if ((${#data[@]} == 0)); then
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/deadhaul-play.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  data=(--data-dir "$scratch")
  echo "play: no display found; the bot plays one run from the menu headless, on a throwaway" \
       "data folder (give --data-dir DIR to play on a save of your own). The report follows."
else
  data=()
  echo "play: no display found; the bot plays one run from the menu headless. The report follows."
fi
report=$(mktemp "${TMPDIR:-/tmp}/deadhaul-report.XXXXXX")
trap 'rm -rf "${scratch:-}" "$report"' EXIT
status=0
build/deadhaul --headless --autoplay --runs 1 --seconds 900 "${data[@]}" --report "$report" "$@" ||
  status=$?
cat "$report"
[ -s "$report" ] && [ -x /usr/bin/python3 ] && /usr/bin/python3 - "$report" <<'PY' || true
import json, sys
r = json.load(open(sys.argv[1]))
for i, run in enumerate(r.get("runs", []), 1):
    result = {"win": "won", "loss": "lost", "giveUp": "given up"}.get(run["result"], run["result"])
    saved = "" if r.get("rewardSaved", True) else " (not saved)"
    print(f"\nRun {i}, level {run['level']}: {result}, {run['wavesCleared']} waves cleared; "
          f"reward {run['rewardCoins']} coins and {run['rewardGas']} gas tanks{saved}.")
b = r.get("balances")
if b:
    print(f"Now: level {b['playerLevel']}, {b['goldCoins']} coins, {b['gasTanks']} gas tanks; "
          f"{r['gameSeconds']:.0f} s of game time in {r['frames']} frames.")
PY
exit "$status"

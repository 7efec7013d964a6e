#!/usr/bin/env python3
"""Plots of a `deadhaul sim` folder: win rate, run length and balls per puzzle by level, and for a
progression the balances and level over the runs. Several folders (for example one per bot policy)
are drawn into the same plots, each under its policy's name. The PNGs go into the first folder.

usage: plot_sim.py DIR [DIR ...]
"""
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import MaxNLocator  # noqa: E402


def load(folder):
    with open(os.path.join(folder, "summary.json")) as f:
        summary = json.load(f)
    runs = []
    with open(os.path.join(folder, "runs.jsonl")) as f:
        for line in f:
            line = line.strip()
            if line:
                runs.append(json.loads(line))
    label = "%s (%s)" % (summary.get("policy", os.path.basename(folder)), os.path.basename(os.path.normpath(folder)))
    return summary, runs, label


def mean(stats):
    return stats.get("mean") if isinstance(stats, dict) else None


def save(fig, out, name):
    fig.tight_layout()
    path = os.path.join(out, name)
    fig.savefig(path, dpi=110)
    plt.close(fig)
    print("plot_sim: wrote", path)


def by_level(sims, out):
    fig, (a, b) = plt.subplots(1, 2, figsize=(11, 4))
    for summary, _, label in sims:
        levels = [l for l in summary["levels"] if l["runs"] > 0]
        xs = [l["level"] for l in levels]
        rate = [l["winRate"] for l in levels]
        lo = [max(0.0, l["winRate"] - l["winRate95"][0]) for l in levels]
        hi = [max(0.0, l["winRate95"][1] - l["winRate"]) for l in levels]
        a.errorbar(xs, rate, yerr=[lo, hi], marker="o", capsize=4, label=label)
        b.plot(xs, [mean(l["gameSeconds"]) for l in levels], marker="o", label=label)
    a.set(title="Win rate by level (95% interval)", xlabel="level", ylabel="win rate", ylim=(-0.05, 1.05))
    b.set(title="Run length by level", xlabel="level", ylabel="game seconds (mean)")
    for ax in (a, b):
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8)
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    save(fig, out, "by_level.png")


def balls(sims, out):
    fig, ax = plt.subplots(figsize=(7, 4))
    for summary, _, label in sims:
        for l in summary["levels"]:
            waves = [mean(s) for s in l.get("ballsPerPuzzleByWave", [])]
            if waves:
                ax.plot(range(1, len(waves) + 1), waves, marker="o", label="%s, level %s" % (label, l["level"]))
    ax.set(title="Balls per puzzle by wave", xlabel="puzzle before wave", ylabel="balls (mean)")
    ax.grid(alpha=0.3)
    if ax.lines:
        ax.legend(fontsize=7)
    save(fig, out, "balls_per_puzzle.png")


def progression(sims, out):
    prog = [(s, r, l) for s, r, l in sims if s.get("mode") == "progression"]
    if not prog:
        return
    fig, (a, b) = plt.subplots(1, 2, figsize=(11, 4))
    for _, runs, label in prog:
        ok = [r for r in runs if "failure" not in r]
        xs = [r["index"] + 1 for r in ok]
        a.plot(xs, [r["goldCoinsAfter"] for r in ok], label="coins, " + label)
        a.plot(xs, [r["gasTanksAfter"] for r in ok], label="gas, " + label)
        b.plot(xs, [r["playerLevelAfter"] for r in ok], marker=".", label=label)
    a.set(title="Balances over the runs", xlabel="run", ylabel="after the run")
    b.set(title="Player level over the runs", xlabel="run", ylabel="level after the run")
    for ax in (a, b):
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8)
    save(fig, out, "progression.png")


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    sims = [load(d) for d in argv[1:]]
    out = argv[1]
    by_level(sims, out)
    balls(sims, out)
    progression(sims, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

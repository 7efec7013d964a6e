#!/usr/bin/env python3
"""Win rate by level of two `deadhaul sim` folders side by side (for example the same games
before and after a rule change), each with its 95% interval, and the mean waves cleared.

usage: plot_before_after.py BEFORE_DIR AFTER_DIR OUT.png [BEFORE_LABEL AFTER_LABEL]
"""
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import MaxNLocator  # noqa: E402


def levels(folder):
    with open(os.path.join(folder, "summary.json")) as f:
        return [l for l in json.load(f)["levels"] if l["runs"] > 0]


def main(argv):
    if len(argv) not in (4, 6):
        sys.exit(__doc__)
    before, after, out = argv[1:4]
    labels = argv[4:6] if len(argv) == 6 else ["before", "after"]
    fig, (a, b) = plt.subplots(1, 2, figsize=(11, 4))
    for i, (folder, label) in enumerate(zip((before, after), labels)):
        ls = levels(folder)
        # Side by side at each level, so the intervals do not hide each other.
        xs = [l["level"] + (i - 0.5) * 0.12 for l in ls]
        rate = [l["winRate"] for l in ls]
        lo = [max(0.0, l["winRate"] - l["winRate95"][0]) for l in ls]
        hi = [max(0.0, l["winRate95"][1] - l["winRate"]) for l in ls]
        runs = ls[0]["runs"] if ls else 0
        a.errorbar(xs, rate, yerr=[lo, hi], marker="o", capsize=4, linestyle="-",
                   label="%s (%d games a level)" % (label, runs))
        b.plot([l["level"] for l in ls], [l["wavesCleared"]["mean"] for l in ls], marker="o", label=label)
    a.set(title="Win rate by level (95% interval)", xlabel="level", ylabel="win rate", ylim=(-0.05, 1.05))
    b.set(title="Waves cleared by level", xlabel="level", ylabel="waves cleared (mean)")
    for ax in (a, b):
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8)
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    print("plot_before_after: wrote", out)


if __name__ == "__main__":
    main(sys.argv)

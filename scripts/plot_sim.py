#!/usr/bin/python3
"""Plots of `deadhaul sim` folders for a designer.

by_level.png          per level: games played, win rate with its 95% interval, run length and
                      balls per puzzle as box plots (median, quartiles, extremes); one colour per
                      folder (per bot policy), side by side
balls_per_puzzle.png  balls per puzzle by wave, per level: median and the quartiles around it
progression.png       for a progression: coins, gas tanks and the player's level after each
                      run, on their own axes, wins and losses marked

usage: /usr/bin/python3 scripts/plot_sim.py [--out OUT] DIR [DIR ...]

With one folder the PNGs go into it; plots of several folders together (for example one per bot
policy) go to OUT, which must then be given.
"""
import argparse
import json
import os
import sys

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.lines import Line2D
    from matplotlib.patches import Patch
    from matplotlib.ticker import MaxNLocator, PercentFormatter
except ImportError:
    print("plot_sim: matplotlib is missing for %s; run the script with /usr/bin/python3 "
          "(Debian's python3-matplotlib)" % sys.executable, file=sys.stderr)
    sys.exit(3)

COLOURS = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"]
MARKERS = ["o", "s", "^", "D", "v", "P"]
LINES = ["-", "--", "-.", ":"]  # so that a line drawn over another still shows both
BOX_NOTE = "box: quartiles, line: median, whiskers: lowest to highest"


def load(folder):
    with open(os.path.join(folder, "summary.json")) as f:
        summary = json.load(f)
    runs = []
    with open(os.path.join(folder, "runs.jsonl")) as f:
        for line in f:
            if line.strip():
                runs.append(json.loads(line))
    return {"folder": folder, "summary": summary, "runs": runs,
            "policy": summary.get("policy", os.path.basename(os.path.normpath(folder)))}


def label_all(sims):
    policies = [s["policy"] for s in sims]
    for i, s in enumerate(sims):
        s["label"] = s["policy"]
        if policies.count(s["policy"]) > 1:
            s["label"] += " (%s)" % os.path.basename(os.path.normpath(s["folder"]))
        s["colour"] = COLOURS[i % len(COLOURS)]
        s["marker"] = MARKERS[i % len(MARKERS)]
        s["line"] = LINES[i % len(LINES)]


def quantile(sorted_values, q):
    # Linear between ranks, as summary.json computes it.
    pos = q * (len(sorted_values) - 1)
    lo = int(pos)
    hi = min(lo + 1, len(sorted_values) - 1)
    return sorted_values[lo] + (sorted_values[hi] - sorted_values[lo]) * (pos - lo)


def box(stats, values=None):
    """A box for matplotlib's bxp from a summary.json spread (or from the values themselves)."""
    if isinstance(stats, dict) and "median" in stats:
        return {"med": stats["median"], "q1": stats["q1"], "q3": stats["q3"],
                "whislo": stats["min"], "whishi": stats["max"], "fliers": []}
    if not values:
        return None
    v = sorted(values)
    return {"med": quantile(v, 0.5), "q1": quantile(v, 0.25), "q3": quantile(v, 0.75),
            "whislo": v[0], "whishi": v[-1], "fliers": []}


def levels_of(sim):
    return [l for l in sim["summary"].get("levels", []) if l.get("level", 0) > 0]


def offsets(n, width):
    """Centres of n side-by-side items in a slot of the given width."""
    step = width / n
    return [-width / 2 + step * (i + 0.5) for i in range(n)], step


def level_axis(ax, levels):
    # Every level named while they fit, else whole numbers only.
    if 0 < len(levels) <= 20:
        ax.set_xticks(levels)
    else:
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    ax.set_xlabel("level")
    ax.grid(axis="y", alpha=0.3)


def by_level(sims, out):
    fig, ((games, wins), (length, balls)) = plt.subplots(2, 2, figsize=(12, 8.5))
    all_levels = sorted({l["level"] for s in sims for l in levels_of(s)})
    shift, step = offsets(len(sims), 0.8)
    for s, dx in zip(sims, shift):
        ls = levels_of(s)
        xs = [l["level"] + dx for l in ls]
        done = [l["runs"] for l in ls]
        failed = [len(l.get("failures", [])) for l in ls]
        games.bar(xs, done, width=step * 0.9, color=s["colour"], label=s["label"])
        if any(failed):
            games.bar(xs, failed, bottom=done, width=step * 0.9, color="white",
                      edgecolor=s["colour"], hatch="///")
        for x, d, f in zip(xs, done, failed):
            games.annotate(str(d + f), (x, d + f), ha="center", va="bottom", fontsize=7)

        # A level whose every game failed has no win rate to show.
        played = [(x, l) for x, l in zip(xs, ls) if l["runs"] > 0]
        rate = [l["winRate"] for _, l in played]
        lo = [max(0.0, l["winRate"] - l["winRate95"][0]) for _, l in played]
        hi = [max(0.0, l["winRate95"][1] - l["winRate"]) for _, l in played]
        wins.errorbar([x for x, _ in played], rate, yerr=[lo, hi], fmt=s["marker"],
                      color=s["colour"], capsize=4, markersize=6, linestyle="none",
                      label=s["label"])

        for ax, key, record_key in ((length, "gameSeconds", "gameSeconds"),
                                    (balls, "ballsPerPuzzle", "ballsPerPuzzle")):
            boxes, where = [], []
            for l, x in zip(ls, xs):
                stats = l.get(key) or {}
                values = None
                if "median" not in stats:
                    values = values_from_runs(s["runs"], l["level"], record_key)
                b = box(stats, values)
                if b:
                    boxes.append(b)
                    where.append(x)
            if boxes:
                ax.bxp(boxes, positions=where, widths=step * 0.8, patch_artist=True,
                       showfliers=False, manage_ticks=False,
                       boxprops={"facecolor": s["colour"], "alpha": 0.45, "edgecolor": s["colour"]},
                       medianprops={"color": "black", "linewidth": 1.6},
                       whiskerprops={"color": s["colour"]}, capprops={"color": s["colour"]})

    games.set(title="Games per level", ylabel="games")
    games.set_ylim(0, games.get_ylim()[1] * 1.2)  # room for the counts and the legend
    games.yaxis.set_major_locator(MaxNLocator(integer=True))
    if any(len(l.get("failures", [])) for s in sims for l in levels_of(s)):
        games.legend(handles=games.get_legend_handles_labels()[0] +
                     [Patch(facecolor="white", edgecolor="grey", hatch="///", label="failed")],
                     fontsize=8, loc="upper center", ncol=len(sims) + 1)
    else:
        games.legend(fontsize=8, loc="upper center", ncol=len(sims))
    wins.set(title="Win rate (95% interval)", ylabel="games won", ylim=(-0.03, 1.03))
    wins.yaxis.set_major_formatter(PercentFormatter(1.0))
    wins.legend(fontsize=8)
    length.set(title="Run length (%s)" % BOX_NOTE, ylabel="game seconds")
    balls.set(title="Balls per puzzle (%s)" % BOX_NOTE, ylabel="balls")
    for ax in (length, balls):
        ax.title.set_fontsize(9)
        ax.legend(handles=[Patch(facecolor=s["colour"], alpha=0.45, label=s["label"]) for s in sims],
                  fontsize=8)
    for ax in (games, wins, length, balls):
        level_axis(ax, all_levels)
        if all_levels:
            ax.set_xlim(all_levels[0] - 0.6, all_levels[-1] + 0.6)
    save(fig, out, "by_level.png")


def values_from_runs(runs, level, key):
    values = []
    for r in runs:
        if r.get("level") != level or "failure" in r:
            continue
        v = r.get(key)
        if isinstance(v, list):
            values.extend(x for x in v if isinstance(x, (int, float)))
        elif isinstance(v, (int, float)):
            values.append(v)
    return values


def balls_by_wave(sims, out):
    fig, axes = plt.subplots(1, len(sims), figsize=(6.5 * len(sims), 4.5), squeeze=False,
                             sharey=True)
    cmap = plt.get_cmap("viridis")
    for ax, s in zip(axes[0], sims):
        ls = [l for l in levels_of(s) if l.get("ballsPerPuzzleByWave")]
        for i, l in enumerate(ls):
            colour = cmap(0.85 * i / max(1, len(ls) - 1))  # the palest yellow is hard to see
            waves = l["ballsPerPuzzleByWave"]
            xs = [w + 1 for w, st in enumerate(waves) if st]
            med = [st.get("median", st.get("mean")) for st in waves if st]
            ax.plot(xs, med, marker=".", color=colour, linestyle=s["line"],
                    label="level %d" % l["level"])
            if all("q1" in st for st in waves if st):
                ax.fill_between(xs, [st["q1"] for st in waves if st],
                                [st["q3"] for st in waves if st], color=colour, alpha=0.1)
        ax.set(title="Balls per puzzle by wave, %s" % s["label"], xlabel="puzzle before wave")
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))
        ax.grid(alpha=0.3)
        if ax.lines:
            ax.legend(fontsize=7, ncol=2 if len(ls) > 8 else 1,
                      title="median, band: quartiles", title_fontsize=7)
    axes[0][0].set_ylabel("balls")
    save(fig, out, "balls_per_puzzle.png")


def progression(sims, out):
    prog = [s for s in sims if s["summary"].get("mode") == "progression"]
    if not prog:
        return
    fig, (coins, gas, level) = plt.subplots(3, 1, figsize=(10, 9), sharex=True)
    for s in prog:
        ok = [r for r in s["runs"] if "failure" not in r]
        xs = [r["index"] + 1 for r in ok]
        for ax, key in ((coins, "goldCoinsAfter"), (gas, "gasTanksAfter"),
                        (level, "playerLevelAfter")):
            ys = [r[key] for r in ok]
            ax.plot(xs, ys, color=s["colour"], linewidth=1.2, label=s["label"], linestyle=s["line"],
                    drawstyle="steps-post" if ax is level else "default")
            won = [(x, y) for x, y, r in zip(xs, ys, ok) if r.get("result") == "win"]
            lost = [(x, y) for x, y, r in zip(xs, ys, ok) if r.get("result") != "win"]
            if won:
                ax.scatter(*zip(*won), marker="o", color=s["colour"], s=28, zorder=3)
            if lost:
                ax.scatter(*zip(*lost), marker="x", color=s["colour"], s=34, zorder=3)
        failed = [r["index"] + 1 for r in s["runs"] if "failure" in r]
        for x in failed:
            for ax in (coins, gas, level):
                ax.axvline(x, color=s["colour"], linestyle=":", alpha=0.6)
    coins.set(title="Coins after each run", ylabel="coins")
    gas.set(title="Gas tanks after each run", ylabel="gas tanks")
    level.set(title="Player level after each run", ylabel="level", xlabel="run")
    level.yaxis.set_major_locator(MaxNLocator(integer=True))
    gas.yaxis.set_major_locator(MaxNLocator(integer=True))
    level.xaxis.set_major_locator(MaxNLocator(integer=True))
    marks = [Line2D([], [], color="grey", marker="o", linestyle="none", label="run won"),
             Line2D([], [], color="grey", marker="x", linestyle="none", label="run lost")]
    if any("failure" in r for s in prog for r in s["runs"]):
        marks.append(Line2D([], [], color="grey", linestyle=":", label="game failed"))
    for ax in (coins, gas, level):
        ax.grid(alpha=0.3)
    coins.legend(handles=coins.get_legend_handles_labels()[0] + marks, fontsize=8, ncol=2)
    save(fig, out, "progression.png")


def save(fig, out, name):
    fig.tight_layout()
    path = os.path.join(out, name)
    fig.savefig(path, dpi=100)
    plt.close(fig)
    print("plot_sim: wrote", path)


def main(argv):
    parser = argparse.ArgumentParser(prog="plot_sim.py", description=__doc__.split("\n")[0])
    parser.add_argument("--out", help="folder for the PNGs (needed with several folders)")
    parser.add_argument("dirs", nargs="+", metavar="DIR", help="folders written by deadhaul sim")
    args = parser.parse_args(argv[1:])
    if len(args.dirs) > 1 and not args.out:
        parser.error("several folders are plotted together into --out OUT, "
                     "so that no folder's own plots are written over")
    out = args.out or args.dirs[0]
    try:
        sims = [load(d) for d in args.dirs]
    except (OSError, ValueError) as e:
        print("plot_sim: %s" % e, file=sys.stderr)
        return 1
    os.makedirs(out, exist_ok=True)
    label_all(sims)
    by_level(sims, out)
    balls_by_wave(sims, out)
    progression(sims, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

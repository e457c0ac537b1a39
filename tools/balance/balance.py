#!/usr/bin/env python3
"""Plays the balance matrix with slime-balance on every core and writes the report.

    tools/balance/balance.py [--seeds 40] [--chain-seeds 20] [--jobs N] [--out docs]

Each run saves into its own folder under /dev/shm (idle hunting saves before every
fight; a real disk would time the disk, not the game). The same seeds and tables
give the same report.
"""
import argparse
import concurrent.futures as futures
import csv
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

NAMES = ["新手", "简单", "普通", "困难", "噩梦", "地狱", "无尽"]
ENDLESS = 6
HOURS = 4
CHAIN_HOURS = 4


def run_job(binary, resources, job, scratch):
    folder = tempfile.mkdtemp(prefix="run-", dir=scratch)
    try:
        cmd = [binary, "--data-dir", folder, "--resources", resources, "--seed", str(job["seed"]),
               "--way", job["way"], "--hours", str(job["hours"]),
               "--difficulty", ",".join(str(d) for d in job["difficulties"])]
        if job.get("climb"):
            cmd += ["--climb", "--max-runs", str(job["maxRuns"])]
        out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout
        runs = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
        for i, r in enumerate(runs):
            r["chain"] = job["chain"]
            r.setdefault("run", i + 1)
        return runs
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def jobs_of(seeds, chain_seeds):
    jobs = []
    for way in ("idle", "player"):
        for d in range(7):
            for s in range(1, seeds + 1):
                # Endless has no end: two hours show its pace, as its target asks.
                jobs.append({"chain": "single", "way": way, "seed": s, "difficulties": [d],
                             "hours": 2 if d == ENDLESS else HOURS})
    for s in range(1, chain_seeds + 1):
        seed = 1000 + s
        jobs.append({"chain": "novice-twice-normal", "way": "player", "seed": seed, "difficulties": [0, 0, 2],
                     "hours": CHAIN_HOURS})
        jobs.append({"chain": "novice-endless", "way": "player", "seed": seed, "difficulties": [0, 6],
                     "hours": 2})
        jobs.append({"chain": "climb", "way": "player", "seed": seed, "difficulties": [0, 5], "hours": CHAIN_HOURS,
                     "climb": True, "maxRuns": 20})
    return jobs


# ---- figures ----

def pct(part, whole):
    return 100.0 * part / whole if whole else 0.0


def quantile(values, q):
    if not values:
        return None
    v = sorted(values)
    k = (len(v) - 1) * q
    lo = int(k)
    hi = min(lo + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (k - lo)


def minutes(seconds):
    return "–" if seconds is None else f"{seconds / 60:.0f}"


def at_time(run, seconds, key):
    """The sampled value at a game time; a run that ended before holds its end."""
    best = None
    for s in run["samples"]:
        if s["time"] <= seconds:
            best = s[key]
    if run["time"] <= seconds:
        best = run[key]
    return best


def first_death_floor(run):
    return run["deaths"][0]["floor"] if run["deaths"] else None


def summarize(runs):
    n = len(runs)
    won = [r for r in runs if r["result"] == "won"]
    times = [r["time"] for r in won]
    killers = {}
    for r in runs:
        for d in r["deaths"]:
            key = f'{d["killer"]}（LV{d["killerLevel"]} {d["killerTalent"] or "无天赋"}）'
            killers[key] = killers.get(key, 0) + 1
    top = sorted(killers.items(), key=lambda kv: (-kv[1], kv[0]))[:3]
    fdf = [f for f in (first_death_floor(r) for r in runs) if f is not None]
    return {
        "runs": n,
        "win": pct(len(won), n),
        "win2h": pct(sum(1 for t in times if t <= 7200), n),
        "win3h": pct(sum(1 for t in times if t <= 10800), n),
        "median": quantile(times, 0.5),
        "p90": quantile(times, 0.9),
        "floor30": quantile([at_time(r, 1800, "floor") for r in runs], 0.5),
        "floor60": quantile([at_time(r, 3600, "floor") for r in runs], 0.5),
        "floor120": quantile([at_time(r, 7200, "floor") for r in runs], 0.5),
        "deaths": sum(len(r["deaths"]) for r in runs),
        "floor1Death": pct(sum(1 for r in runs if any(d["floor"] == 1 for d in r["deaths"])), n),
        "firstDeathFloor": quantile(fdf, 0.5),
        "floorEnd": quantile([r["floor"] for r in runs], 0.5),
        "stalls": sum(1 for r in runs if r["result"] == "stalled"),
        "loops": sum(1 for r in runs if r["loop"]),
        "killers": top,
    }


# ---- pictures (hand-made SVG: no plotting library needed) ----

COLORS = ["#3a9d5d", "#3a8fb7", "#4060c0", "#8050b0", "#b04090", "#c03030", "#404040"]


def svg_lines(path, title, series, ymax, ylabel, xmax_min):
    W, H, L, R, T, B = 720, 420, 60, 150, 40, 50
    pw, ph = W - L - R, H - T - B
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" font-family="sans-serif" font-size="12">',
           f'<rect width="{W}" height="{H}" fill="white"/>',
           f'<text x="{W / 2}" y="22" text-anchor="middle" font-size="15">{title}</text>']
    for i in range(0, xmax_min + 1, 30):
        x = L + pw * i / xmax_min
        out.append(f'<line x1="{x:.1f}" y1="{T}" x2="{x:.1f}" y2="{T + ph}" stroke="#ddd"/>')
        out.append(f'<text x="{x:.1f}" y="{T + ph + 16}" text-anchor="middle">{i}</text>')
    for j in range(0, 6):
        v = ymax * j / 5
        y = T + ph - ph * j / 5
        out.append(f'<line x1="{L}" y1="{y:.1f}" x2="{L + pw}" y2="{y:.1f}" stroke="#ddd"/>')
        out.append(f'<text x="{L - 6}" y="{y + 4:.1f}" text-anchor="end">{v:.0f}</text>')
    out.append(f'<text x="{L + pw / 2}" y="{H - 10}" text-anchor="middle">游戏时间（分钟）</text>')
    out.append(f'<text x="16" y="{T + ph / 2}" transform="rotate(-90 16 {T + ph / 2})" text-anchor="middle">{ylabel}</text>')
    for k, (name, color, points) in enumerate(series):
        pts = " ".join(f"{L + pw * min(t, xmax_min) / xmax_min:.1f},{T + ph - ph * min(v, ymax) / ymax:.1f}"
                       for t, v in points)
        out.append(f'<polyline fill="none" stroke="{color}" stroke-width="2" points="{pts}"/>')
        y = T + 10 + 18 * k
        out.append(f'<line x1="{L + pw + 12}" y1="{y}" x2="{L + pw + 32}" y2="{y}" stroke="{color}" stroke-width="3"/>')
        out.append(f'<text x="{L + pw + 38}" y="{y + 4}">{name}</text>')
    out.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def median_curve(runs, key, minutes_max):
    points = []
    for m in range(0, minutes_max + 1, 10):
        vals = [at_time(r, m * 60, key) for r in runs]
        vals = [v for v in vals if v is not None]
        if vals:
            points.append((m, quantile(vals, 0.5)))
    return points


def svg_bars(path, title, groups):
    W, H, L, T, B = 720, 380, 60, 40, 60
    pw, ph = W - L - 20, H - T - B
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" font-family="sans-serif" font-size="12">',
           f'<rect width="{W}" height="{H}" fill="white"/>',
           f'<text x="{W / 2}" y="22" text-anchor="middle" font-size="15">{title}</text>']
    for j in range(0, 6):
        y = T + ph - ph * j / 5
        out.append(f'<line x1="{L}" y1="{y:.1f}" x2="{L + pw}" y2="{y:.1f}" stroke="#ddd"/>')
        out.append(f'<text x="{L - 6}" y="{y + 4:.1f}" text-anchor="end">{20 * j}%</text>')
    slot = pw / len(groups)
    for i, (name, values) in enumerate(groups):
        for k, (label, color, v) in enumerate(values):
            bw = slot / (len(values) + 1)
            x = L + slot * i + bw * (k + 0.5)
            h = ph * v / 100
            out.append(f'<rect x="{x:.1f}" y="{T + ph - h:.1f}" width="{bw * 0.9:.1f}" height="{h:.1f}" fill="{color}"/>')
            out.append(f'<text x="{x + bw * 0.45:.1f}" y="{T + ph - h - 3:.1f}" text-anchor="middle" font-size="10">{v:.0f}</text>')
        out.append(f'<text x="{L + slot * (i + 0.5):.1f}" y="{T + ph + 18}" text-anchor="middle">{name}</text>')
    for k, (label, color, _) in enumerate(groups[0][1]):
        out.append(f'<rect x="{L + 120 * k}" y="{H - 22}" width="14" height="10" fill="{color}"/>')
        out.append(f'<text x="{L + 120 * k + 20}" y="{H - 13}">{label}</text>')
    out.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


# ---- the report ----

def chain_figures(runs):
    by_seed = {}
    for r in runs:
        by_seed.setdefault((r["chain"], r["seed"]), []).append(r)
    ratios, normal_after, endless_floor, climb_first = [], [], [], {d: [] for d in range(6)}
    endless_fights = {}
    for (chain, seed), rs in sorted(by_seed.items()):
        rs.sort(key=lambda r: r["run"])
        if chain == "novice-twice-normal" and len(rs) == 3:
            if rs[0]["result"] == "won" and rs[1]["result"] == "won":
                ratios.append(rs[1]["time"] / rs[0]["time"])
                normal_after.append(rs[2]["result"] == "won")
        if chain == "novice-endless" and len(rs) == 2 and rs[0]["result"] == "won":
            endless_floor.append(at_time(rs[1], 7200, "floor"))
            for f in rs[1]["fights"]:
                endless_fights.setdefault(f["floor"], []).append((f["medianSeconds"], f["medianLifeLost"]))
        if chain == "climb":
            for d in range(6):
                first = next((r["run"] for r in rs if r["difficulty"] == d and r["result"] == "won"), None)
                climb_first[d].append(first)
    return ratios, normal_after, endless_floor, climb_first, endless_fights


def write_report(runs, out_dir, seeds, chain_seeds):
    pics = os.path.join(out_dir, "balance")
    os.makedirs(pics, exist_ok=True)
    singles = [r for r in runs if r["chain"] == "single"]
    table = {}
    for way in ("idle", "player"):
        for d in range(7):
            table[(way, d)] = summarize([r for r in singles if r["way"] == way and r["difficulty"] == d])

    for key, label, ymax in (("level", "等级", 140), ("floor", "层数", 25)):
        for way in ("idle", "player"):
            series = [(NAMES[d], COLORS[d], median_curve([r for r in singles if r["way"] == way and r["difficulty"] == d],
                                                        key, 240)) for d in range(7)]
            svg_lines(os.path.join(pics, f"{key}-{way}.svg"), f"{label}中位数随时间（{way}）", series,
                      ymax if key == "level" else 30, label, 240)
    svg_bars(os.path.join(pics, "wins.svg"), "各难度胜率（4 小时内）",
             [(NAMES[d], [("idle", "#8ab", table[("idle", d)]["win"]), ("player", "#36a", table[("player", d)]["win"])])
              for d in range(6)])

    ratios, normal_after, endless_floor, climb_first, endless_fights = chain_figures(runs)
    L = []
    L.append("# Balance report\n")
    L.append("Written by `make balance` (tools/balance/balance.py); do not edit by hand. "
             f"{seeds} seeds per difficulty and way, {chain_seeds} seeds per meta chain, "
             f"up to {HOURS} h of game time per run. `docs/balance.md` says what the ways of playing are "
             "and why the tables are what they are.\n")
    L.append("![wins](balance/wins.svg)\n")
    L.append("| way | difficulty | runs | win % | ≤2 h % | ≤3 h % | median win (min) | p90 win (min) | "
             "floor @30 | @60 | @120 | last floor | deaths | runs with a floor-1 death % | first death floor | stalls | loops | "
             "top killers |")
    L.append("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for way in ("idle", "player"):
        for d in range(7):
            t = table[(way, d)]
            killers = "; ".join(f"{k} ×{n}" for k, n in t["killers"]) or "–"
            fdf = "–" if t["firstDeathFloor"] is None else f'{t["firstDeathFloor"]:.0f}'
            L.append(f'| {way} | {NAMES[d]} | {t["runs"]} | {t["win"]:.0f} | {t["win2h"]:.0f} | {t["win3h"]:.0f} | '
                     f'{minutes(t["median"])} | {minutes(t["p90"])} | {t["floor30"]:.0f} | {t["floor60"]:.0f} | '
                     f'{t["floor120"]:.0f} | {t["floorEnd"]:.0f} | {t["deaths"]} | {t["floor1Death"]:.0f} | {fdf} | {t["stalls"]} | '
                     f'{t["loops"]} | {killers} |')
    L.append("\nMedians over the runs. Monster kinds are MonsterJson ids; a player run's deaths are the game overs "
             "it loaded back from; a loop is a player run that lost the same fight three times in a row and "
             "gave up (a wall it could not pass without meta progression).\n")
    L.append("## Curves\n")
    L.append("![level idle](balance/level-idle.svg) ![level player](balance/level-player.svg)\n")
    L.append("![floor idle](balance/floor-idle.svg) ![floor player](balance/floor-player.svg)\n")
    L.append("## Meta progression\n")
    med = quantile(ratios, 0.5)
    L.append(f"- Second 新手 run with the first win's pieces spent, time over the first: median "
             f"{'–' if med is None else f'{med:.2f}'} ({len(ratios)} pairs).")
    L.append(f"- 普通 after two 新手 wins' pieces spent: {pct(sum(normal_after), len(normal_after)):.0f} % won "
             f"({len(normal_after)} chains).")
    ef = [f for f in endless_floor if f is not None]
    L.append(f"- Endless after one 新手 win: floor at 2 h median {quantile(ef, 0.5) or 0:.0f}, "
             f"{pct(sum(1 for f in ef if f >= 10), len(ef)):.0f} % reach floor 10 ({len(ef)} chains).")
    L.append("\nThe climbing chain (player): a won run moves one difficulty up, a lost one is played again, "
             "each spending its pieces first. Run at which each difficulty is first won:\n")
    L.append("| difficulty | won in chains % | median run | p90 run | earliest |")
    L.append("|---|---|---|---|---|")
    for d in range(6):
        firsts = [f for f in climb_first[d] if f is not None]
        n = len(climb_first[d])
        fmt = lambda v: "–" if v is None else f"{v:.0f}"
        L.append(f"| {NAMES[d]} | {pct(len(firsts), n):.0f} | {fmt(quantile(firsts, 0.5))} | "
                 f"{fmt(quantile(firsts, 0.9))} | {fmt(min(firsts) if firsts else None)} |")
    if endless_fights:
        L.append("\nEndless floors after one 新手 win (medians over chains of each floor's median fight):\n")
        L.append("| floor | chains | fight seconds | life lost % |")
        L.append("|---|---|---|---|")
        for f in sorted(endless_fights):
            v = endless_fights[f]
            L.append(f"| {f} | {len(v)} | {quantile([a for a, _ in v], 0.5):.1f} | "
                     f"{100 * quantile([b for _, b in v], 0.5):.1f} |")
    with open(os.path.join(out_dir, "balance-report.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(L) + "\n")

    with open(os.path.join(pics, "results.json"), "w", encoding="utf-8") as f:
        for r in runs:
            f.write(json.dumps(r, ensure_ascii=False, sort_keys=True) + "\n")
    with open(os.path.join(pics, "results.csv"), "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f)
        w.writerow(["chain", "run", "way", "difficulty", "seed", "result", "time", "floor", "level", "deaths",
                    "firstDeathFloor", "gems", "loop"])
        for r in runs:
            w.writerow([r["chain"], r["run"], r["way"], r["difficulty"], r["seed"], r["result"], r["time"], r["floor"],
                        r["level"], len(r["deaths"]), first_death_floor(r) or "", r["gems"], r["loop"]])
    return table, ratios, normal_after, ef, climb_first


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default="build/slime-balance")
    ap.add_argument("--resources", default="build/data")
    ap.add_argument("--seeds", type=int, default=40)
    ap.add_argument("--chain-seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--out", default="docs")
    args = ap.parse_args()
    scratch_root = "/dev/shm" if os.path.isdir("/dev/shm") else None
    scratch = tempfile.mkdtemp(prefix="slime-balance-", dir=scratch_root)
    jobs = jobs_of(args.seeds, args.chain_seeds)
    # The longest first, so the last cores are not left waiting on one climb.
    jobs.sort(key=lambda j: (not j.get("climb"), j["chain"] == "single"))
    start = time.time()
    runs = []
    try:
        with futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for rs in pool.map(lambda j: run_job(args.binary, args.resources, j, scratch), jobs):
                runs.extend(rs)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    runs.sort(key=lambda r: (r["chain"], r["way"], r["seed"], r["run"], r["difficulty"]))
    write_report(runs, args.out, args.seeds, args.chain_seeds)
    print(f"{len(jobs)} jobs, {len(runs)} runs in {time.time() - start:.0f} s on {args.jobs} cores; "
          f"report: {os.path.join(args.out, 'balance-report.md')}")


if __name__ == "__main__":
    sys.exit(main())

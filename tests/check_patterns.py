#!/usr/bin/env python3
"""Checks every exact figure of `quorvane patterns --json` against counts made here, from the
CSV file itself, with none of the program's code: the pairs and their expectations, the
skips and their chances, the waits against the geometric law, every shape's rows (the
per-drawing distributions by enumerating every set of five white numbers of each era) and
each chi-square. Also that the same seed gives the same output on one processor and on all.

    tests/check_patterns.py --program build/quorvane --history assets/powerball-1997-2026.csv

Prints what it compared and exits 1 on the first difference. Takes a minute or two (the
enumeration).
"""
import argparse
import csv
import datetime
import itertools
import json
import math
import os
import subprocess
import sys
import tempfile

# The eras: first drawing, white range, Powerball range.
ERAS = [
    (datetime.date(1992, 4, 22), 45, 45),
    (datetime.date(1997, 11, 1), 49, 42),
    (datetime.date(2002, 10, 9), 53, 42),
    (datetime.date(2005, 8, 31), 55, 42),
    (datetime.date(2009, 1, 7), 59, 39),
    (datetime.date(2012, 1, 18), 59, 35),
    (datetime.date(2015, 10, 7), 69, 26),
    (datetime.date(2021, 8, 23), 69, 26),
]

failures = 0
compared = 0


def close(a, b, what, tol=1e-9):
    global failures, compared
    compared += 1
    if a is None or b is None or abs(a - b) > tol * max(1.0, abs(a), abs(b)):
        failures += 1
        if failures <= 20:
            print(f"DIFFERENT {what}: program {a}, here {b}")


def era_of(day):
    era = None
    for first, w, p in ERAS:
        if day >= first:
            era = (first, w, p)
    return era


def read_history(path):
    rows = []
    with open(path, newline="") as f:
        for r in csv.DictReader(f):
            day = datetime.date.fromisoformat(r["GameDate"])
            whites = [int(r[f"Ball{i}"]) for i in range(1, 6)]
            rows.append((day, whites, int(r["PowerBall"])))
    rows.sort(key=lambda r: r[0])
    return rows


def enumerate_shapes(w):
    """Per-drawing distributions of one white range by going through every set of five."""
    total = math.comb(w, 5)
    sums, odd, low, run = {}, [0] * 6, [0] * 6, [0] * 6
    half = w // 2
    for c in itertools.combinations(range(1, w + 1), 5):
        s = sum(c)
        sums[s // 10] = sums.get(s // 10, 0) + 1
        odd[sum(n & 1 for n in c)] += 1
        low[sum(n <= half for n in c)] += 1
        longest, cur = 1, 1
        for i in range(1, 5):
            cur = cur + 1 if c[i] == c[i - 1] + 1 else 1
            longest = max(longest, cur)
        run[longest] += 1
    return ({k: v / total for k, v in sums.items()}, [v / total for v in odd], [v / total for v in low],
            [v / total for v in run])


def merged_chi(rows):
    """Rows (observed, expected) in order merged until each bin expects 5; a short tail joins the last."""
    bins, o, e, open_ = [], 0, 0.0, False
    for ob, ex in rows:
        o += ob
        e += ex
        open_ = True
        if e >= 5:
            bins.append([o, e])
            o, e, open_ = 0, 0.0, False
    if open_ and e > 0:
        if bins:
            bins[-1][0] += o
            bins[-1][1] += e
        else:
            bins.append([o, e])
    return sum((o - e) ** 2 / e for o, e in bins), len(bins)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--history", required=True)
    parser.add_argument("--seed", default="1")
    args = parser.parse_args()

    history = read_history(args.history)
    with tempfile.TemporaryDirectory() as folder:
        db = os.path.join(folder, "Powerball.db")
        subprocess.run([args.program, "--database", db, "import", args.history], check=True, capture_output=True)
        run = lambda pre: subprocess.run(pre + [args.program, "--database", db, "patterns", "--seed", args.seed,
                                                "--json"], check=True, capture_output=True).stdout
        out = run([])
        one_core = run(["taskset", "-c", "0"])
        two_cores = run(["taskset", "-c", "0,1"])
    global compared, failures
    compared += 1
    if out != one_core or out != two_cores:
        failures += 1
        print("DIFFERENT: the output on one or two processors is not the output on all")
    j = json.loads(out)

    eras = [era_of(d) for d, _, _ in history]
    n = len(history)
    close(j["drawings"], n, "drawings")

    # Pairs.
    counts, expected = {}, {}
    span = max(e[1] for e in eras)
    for (d, whites, _), era in zip(history, eras):
        ws = sorted(whites)
        for a, b in itertools.combinations(ws, 2):
            counts[(a, b)] = counts.get((a, b), 0) + 1
    for a in range(1, span + 1):
        for b in range(a + 1, span + 1):
            expected[(a, b)] = sum(20 / (e[1] * (e[1] - 1)) for e in eras if b <= e[1])
    top = sorted(expected, key=lambda p: (-counts.get(p, 0), -(counts.get(p, 0) - expected[p]), p))[:20]
    for i, t in enumerate(j["pairs"]["top"]):
        pair = tuple(t["numbers"])
        close(pair[0] * 100 + pair[1], top[i][0] * 100 + top[i][1], f"top pair {i + 1}")
        close(t["count"], counts.get(pair, 0), f"count of {pair}")
        close(t["expected"], expected[pair], f"expected of {pair}")
    close(j["pairs"]["maxCount"], max(counts.values()), "most frequent pair's count")
    hist = j["histories"]
    close(j["pairs"]["maxCountPValue"], (1 + j["pairs"]["maxCountAtLeast"]) / (1 + hist), "max-pair p-value")
    print(f"pairs: the most frequent {top[0]} {counts[top[0]]} times where {expected[top[0]]:.2f} were expected; "
          f"{sum(1 for v in counts.values() if v == max(counts.values()))} pairs at that count; "
          f"p-value of the maximum {j['pairs']['maxCountPValue']:.4f} (simulated)")

    # Skips and waits.
    for key, per, idx in (("white", 5, 1), ("powerBall", 1, 2)):
        cur = eras[-1][idx]
        top_range = max(e[idx] for e in eras)
        width = max(1, round((cur / per - 1) / 5))
        open_from = 19 * width
        seen = [0] * 20
        exp = [0.0] * 20
        for num in range(1, top_range + 1):
            probs, drawn_at, last = [], [], None
            for (d, whites, pb), era in zip(history, eras):
                if num > era[idx]:
                    continue
                hit = (num in whites) if per == 5 else (pb == num)
                if hit:
                    drawn_at.append(len(probs))
                    last = d
                probs.append(per / era[idx])
            m = len(probs)
            for a, b in zip(drawn_at, drawn_at[1:]):
                seen[min((b - a - 1) // width, 19)] += 1
            # The chance of missing position k..m-1, from the end.
            miss_to_end = [1.0] * (m + 1)
            for k in range(m - 1, -1, -1):
                miss_to_end[k] = miss_to_end[k + 1] * (1 - probs[k])
            for s in range(m - 1):
                survive = 1.0  # missing s+1 .. s+g
                for g in range(open_from):
                    at = s + 1 + g
                    if at >= m:
                        break
                    exp[g // width] += probs[s] * survive * probs[at]
                    survive *= 1 - probs[at]
                else:
                    at = s + 1 + open_from
                    if at < m and miss_to_end[s + 1] > 0:
                        # Reach `at` without a draw, then a draw before the end.
                        exp[19] += probs[s] * survive * (1 - miss_to_end[at])
            if num <= cur:
                waited = m - (drawn_at[-1] + 1 if drawn_at else 0)
                chance = 1.0
                for p in probs[m - waited:]:
                    chance *= 1 - p
                entry = j["skips"][key][num - 1]
                close(entry["number"], num, f"{key} skip row")
                close(entry["current"], waited, f"{key} {num} drawings since last drawn")
                close(entry["chance"], chance, f"{key} {num} chance of the wait")
                close(entry["lastDrawn"] == (last.isoformat() if last else None), True, f"{key} {num} last drawn")
        waits = j["skips"][key + "Waits"]
        for b, binj in enumerate(waits["bins"]):
            close(binj["seen"], seen[b], f"{key} waits seen in bin {b}")
            close(binj["expected"], exp[b], f"{key} waits expected in bin {b}", 1e-7)
        chi = sum((s - e) ** 2 / e for s, e in zip(seen, exp) if e > 0)
        close(waits["chiSquare"], chi, f"{key} waits chi-square", 1e-7)
        print(f"{key} waits: {sum(seen)} seen, chi-square {chi:.2f}, p-value {waits['pValue']:.4f} (simulated)")

    # Shapes: per-drawing distributions by enumeration, one per white range.
    dists = {}
    for w in sorted({e[1] for e in eras}):
        print(f"enumerating the {math.comb(w, 5):,} sets of five of 1-{w}...", flush=True)
        dists[w] = enumerate_shapes(w)
    obs = {k: {} for k in ("sum", "oddEven", "lowHigh", "consecutive", "decades", "lastDigits", "repeats")}
    exp = {k: {} for k in obs}
    add = lambda table, k, v, x: table[k].__setitem__(v, table[k].get(v, 0) + x)
    sums, mean_exp = [], []
    prev = None
    for (d, whites, _), era in zip(history, eras):
        w = era[1]
        sums_d, odd_d, low_d, run_d = dists[w]
        ws = sorted(whites)
        add(obs, "sum", sum(ws) // 10, 1)
        add(obs, "oddEven", sum(x & 1 for x in ws), 1)
        add(obs, "lowHigh", sum(x <= w // 2 for x in ws), 1)
        longest, cur = 1, 1
        for i in range(1, 5):
            cur = cur + 1 if ws[i] == ws[i - 1] + 1 else 1
            longest = max(longest, cur)
        add(obs, "consecutive", longest, 1)
        for x in ws:
            add(obs, "decades", x // 10, 1)
            add(obs, "lastDigits", x % 10, 1)
        for v, p in sums_d.items():
            add(exp, "sum", v, p)
        for v in range(6):
            add(exp, "oddEven", v, odd_d[v])
            add(exp, "lowHigh", v, low_d[v])
            add(exp, "consecutive", v, run_d[v])
        for x in range(1, w + 1):
            add(exp, "decades", x // 10, 5 / w)
            add(exp, "lastDigits", x % 10, 5 / w)
        if prev is not None:
            k = sum(x <= w for x in prev)
            add(obs, "repeats", len(set(prev) & set(ws)), 1)
            for v in range(6):
                add(exp, "repeats", v, math.comb(k, v) * math.comb(w - k, 5 - v) / math.comb(w, 5))
        prev = ws
        sums.append(sum(ws))
        mean_exp.append(2.5 * (w + 1))
    for key in obs:
        shape = j["shapes"]["oddEvenTest" if key == "oddEven" else key]
        values = sorted(v for v in set(obs[key]) | set(exp[key]) if exp[key].get(v, 0) > 1e-12 or obs[key].get(v))
        close(len(shape["rows"]), len(values), f"{key} rows")
        for row, v in zip(shape["rows"], values):
            close(row["value"], v, f"{key} row value")
            close(row["observed"], obs[key].get(v, 0), f"{key} {v} seen")
            close(row["expected"], exp[key].get(v, 0), f"{key} {v} expected", 1e-9)
        chi, bins = merged_chi([(obs[key].get(v, 0), exp[key].get(v, 0)) for v in values])
        close(shape["chiSquare"], chi, f"{key} chi-square", 1e-9)
        close(shape["bins"], bins, f"{key} bins")
        close(shape["pValue"] * (1 + hist) % 1, 0, f"{key} p-value is (1 + k) / (1 + N)", 1e-6)
        print(f"{key}: {len(values)} rows, chi-square {chi:.2f} over {bins} bins, p-value {shape['pValue']:.4f} "
              "(simulated)")
    for row in j["shapes"]["oddEven"]:
        close(row["observed"], obs["oddEven"].get(row["odd"], 0), f"oddEven {row['odd']} seen")
        close(row["expected"], exp["oddEven"].get(row["odd"], 0), f"oddEven {row['odd']} expected")
    close(j["shapes"]["sum"]["observedMean"], sum(sums) / n, "mean sum")
    close(j["shapes"]["sum"]["expectedMean"], sum(mean_exp) / n, "expected mean sum")
    cons = j["shapes"]["consecutive"]
    close(cons["observed"], sum(c for v, c in obs["consecutive"].items() if v >= 2), "drawings with a pair in a row")
    close(cons["expected"], sum(c for v, c in exp["consecutive"].items() if v >= 2), "expected with a pair in a row")
    lineup = j["lineup"]
    real = [i for i, c in enumerate(lineup["charts"]) if c == [sum(x == num for _, ws, _ in history for x in ws)
                                                              for num in range(1, span + 1)]]
    close(len(real), 1, "the real chart appears once in the line-up")
    close(real[0] + 1 if real else None, lineup["real"], "the line-up's real chart")

    print(f"{compared} figures compared, {failures} different")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

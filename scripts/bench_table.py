"""Prints the benchmark results of scripts/bench as one table with the goals."""
import glob
import json
import os
import statistics
import sys

FRAME_US = 1e6 / 60
# benchmark name -> (goal text, limit in microseconds or None, counter goal)
GOALS = {
    "BM_GameSceneFrame": ("< 2 % of a 60 fps frame (333 us)", 0.02 * FRAME_US),
    "BM_MapFrame": ("< 2 % of a 60 fps frame (333 us)", 0.02 * FRAME_US),
}
DRAW_CALL_GOALS = {"BM_MapFrame": 40}


def medians(folder):
    rows = {}
    for path in sorted(glob.glob(os.path.join(folder, "bench_*.json"))):
        with open(path) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            name = b["run_name"].split("/")[0]
            if b.get("aggregate_name", "median") != "median":
                continue
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
            rows[(os.path.basename(path)[:-5], name)] = (b["real_time"] * scale, b)
    return rows


def main(folder):
    rows = medians(folder)
    lines = [("program", "benchmark", "median", "draw calls", "vertices", "goal", "met")]
    for (prog, name), (us, b) in rows.items():
        goal, met = "", ""
        if name in GOALS:
            text, limit = GOALS[name]
            goal, met = text, "yes" if us < limit else "NO (%.1fx)" % (us / limit)
        calls = b.get("draw_calls", b.get("drawCalls"))
        if name in DRAW_CALL_GOALS and calls is not None:
            g = DRAW_CALL_GOALS[name]
            goal = (goal + "; " if goal else "") + "< %d draw calls" % g
            met = (met + "; " if met else "") + ("yes" if calls < g else "NO (%d)" % calls)
        lines.append((prog, name, "%.1f us" % us,
                      "" if calls is None else "%d" % calls,
                      "" if b.get("vertices") is None else "%d" % b["vertices"], goal, met))
    first = [float(x) for x in open(os.path.join(folder, "first_frame.txt")).read().split()]
    if first:
        ms = statistics.median(first)
        lines.append(("nolva_sky", "start-up to first home frame shown (offscreen)",
                      "%.1f ms" % ms, "", "", "< 150 ms", "yes" if ms < 150 else "NO"))
    startup = [int(x) for x in open(os.path.join(folder, "startup.txt")).read().split()]
    ms = statistics.median(startup) / 1000
    lines.append(("nolva_sky", "whole process with --frames 1 (start, frame, exit)",
                  "%.1f ms" % ms, "", "", "", ""))
    widths = [max(len(str(r[i])) for r in lines) for i in range(len(lines[0]))]
    for i, r in enumerate(lines):
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))


if __name__ == "__main__":
    main(sys.argv[1])

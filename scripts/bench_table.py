"""Prints the tables of scripts/bench.

1. The Google Benchmark results (JSON files in a folder), with their goals.
2. The game against the reference program (bench/reference): start-up,
   drawing on the software renderer, peak memory and GL draw calls, from
   alternating paired runs (game, reference, reference, game, ...): medians,
   their ratio, the median of each round's own ratio ("paired", what the
   goals are judged on) and its interquartile range ("spread").

Usage: bench_table.py RESULTS_DIR [BUILD_DIR]
  BENCH_ROUNDS    paired rounds (default 5)
  BENCH_GAME      another game program to measure (e.g. an older build)
  BENCH_GAME_ENV  extra environment for the game, e.g. "ENGINE_GL_MERGE=0 ENGINE_GL_ATLAS=0 ENGINE_GL_LEAN=0"
"""
import glob
import json
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

FRAME_US = 1e6 / 60
# benchmark name -> (goal text, limit in microseconds)
GOALS = {
    "BM_GameSceneFrame": ("< 2 % of a 60 fps frame (333 us)", 0.02 * FRAME_US),
    "BM_MapFrame": ("< 2 % of a 60 fps frame (333 us)", 0.02 * FRAME_US),
}

# Design points of the way through the game (320 x 568 design units).
TAP_PLAY = (160, 300)    # home page: anywhere goes to the map
TAP_SPOT1 = (150, 88)    # map: spot 1 at the bottom once the map has scrolled
# Script and the frames whose drawing is timed, per screen.
SCREENS = {
    "home": ([], 90, range(60, 90)),
    "map": ([(40, TAP_PLAY)], 200, range(170, 200)),
    "level": ([(40, TAP_PLAY), (170, TAP_SPOT1)], 330, range(300, 330)),
}
PLAYED_SPOT = 66  # 60 levels played: spots 1-65 but the five gates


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
            rows[(os.path.basename(path)[:-5], b["run_name"])] = (b["real_time"] * scale, b, name)
    return rows


def print_table(lines):
    widths = [max(len(str(r[i])) for r in lines) for i in range(len(lines[0]))]
    for i, r in enumerate(lines):
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))


def benchmark_table(folder):
    rows = medians(folder)
    if not rows:
        return
    lines = [("program", "benchmark", "median", "draw calls*", "vertices", "goal", "met")]
    for (prog, run_name), (us, b, name) in rows.items():
        goal, met = "", ""
        if name in GOALS:
            text, limit = GOALS[name]
            goal, met = text, "yes" if us < limit else "NO (%.1fx)" % (us / limit)
        calls = b.get("draw_calls", b.get("drawCalls"))
        lines.append((prog, run_name, "%.1f us" % us, "" if calls is None else "%d" % calls,
                      "" if b.get("vertices") is None else "%d" % b["vertices"], goal, met))
    print_table(lines)
    print("* recording device: one call per band and per texture run, before the GL device merges them\n")


class Runner:
    """Runs the game and the reference offscreen and reads what they log."""

    def __init__(self, build):
        self.game = os.environ.get("BENCH_GAME") or os.path.join(build, "nolva_sky")
        self.game_env = dict(kv.split("=", 1) for kv in os.environ.get("BENCH_GAME_ENV", "").split())
        self.reference = os.path.join(build, "bench", "reference", "bench_reference")
        self.tmp = tempfile.mkdtemp(prefix="nolva-bench-")
        self.played = self._played_store()

    def _played_store(self):
        folder = os.path.join(self.tmp, "played")
        os.makedirs(folder)
        db = sqlite3.connect(os.path.join(folder, "settings.sqlite"))
        db.execute("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT)")
        rows = [("LastLevel", str(PLAYED_SPOT))]
        rows += [("levelStar%d" % s, str(1 + s % 3)) for s in range(1, PLAYED_SPOT) if s % 11]
        db.executemany("INSERT OR REPLACE INTO settings VALUES(?, ?)", rows)
        db.commit()
        db.close()
        return folder

    def run(self, argv, env):
        """(wall ms, peak resident MiB, output) of one process."""
        full = dict(os.environ, SDL_VIDEODRIVER="offscreen", **env)
        start = time.perf_counter()
        p = subprocess.Popen(argv, env=full, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        out = p.stdout.read().decode(errors="replace")
        _, status, usage = os.wait4(p.pid, 0)
        wall = (time.perf_counter() - start) * 1000
        p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            raise RuntimeError("%s exited %d:\n%s" % (" ".join(argv), p.returncode, out[-2000:]))
        return wall, usage.ru_maxrss / 1024.0, out

    def game_run(self, screen=None, env=None, played=False, frames=None):
        data = tempfile.mkdtemp(dir=self.tmp)
        if played:
            data = os.path.join(data, "store")
            subprocess.run(["cp", "-r", self.played, data], check=True)
        argv = [self.game, "--data-dir", data, "--seed", "5"]
        if screen:
            taps, last, _ = SCREENS[screen]
            script = os.path.join(self.tmp, screen + ".txt")
            with open(script, "w") as f:
                for frame, (x, y) in taps:
                    f.write("%d down %g %g\n%d up %g %g\n" % (frame, x, y, frame + 1, x, y))
                f.write("%d quit\n" % last)
            argv += ["--script", script]
        else:
            argv += ["--frames", str(frames or 1)]
        return self.run(argv, dict(env or {}, **self.game_env))

    def reference_run(self, env=None, frames=1):
        return self.run([self.reference, "--frames", str(frames)], env or {})


def first_frame(out):
    for line in out.splitlines():
        if "first frame shown" in line:
            return float(line.split("first frame shown")[1].split()[0])
    raise RuntimeError("no first frame in:\n" + out[-2000:])


def frame_stats(out, frames):
    """Median drawing time (ms) over `frames`, and the last frame's draw calls."""
    times, calls = {}, {}
    for line in out.splitlines():
        if "draw calls," in line and "ms drawing" in line:
            head, rest = line.split("frame ", 1)[1].split(":", 1)
            n = int(head)
            calls[n] = int(rest.split("draw calls")[0])
            times[n] = float(rest.split("binds,")[1].split("ms")[0])
    picked = [times[n] for n in frames if n in times]
    if not picked:
        return None, None  # a build that does not log its frames
    return statistics.median(picked), calls[max(n for n in frames if n in calls)]


def paired_table(build):
    r = Runner(build)
    rounds = int(os.environ.get("BENCH_ROUNDS", "5"))
    samples = {}

    def add(key, game, ref=None):
        g, f = samples.setdefault(key, ([], []))
        if game is None:
            return
        g.append(game)
        if ref is not None:
            f.append(ref)

    soft = {"LP_NUM_THREADS": "1", "LIBGL_ALWAYS_SOFTWARE": "1", "GALLIUM_DRIVER": "llvmpipe"}
    stats = dict(soft, ENGINE_GL_STATS="1")
    # SDL picks its audio driver as a player's run would; this machine has no sound device.
    no_sound = {}
    for i in range(rounds):
        # Alternate who goes first, so a drift of the machine hits both alike.
        order = (lambda g, f: (g(), f())) if i % 2 == 0 else (lambda g, f: tuple(reversed((f(), g()))))
        (gw, _, go), (fw, _, fo) = order(lambda: r.game_run(env=no_sound), lambda: r.reference_run(env=no_sound))
        add("first frame, offscreen, no sound device", first_frame(go), first_frame(fo))
        add("whole process --frames 1", gw, fw)
        (_, _, go), (_, _, fo) = order(lambda: r.game_run(env={"SDL_AUDIODRIVER": "dummy"}),
                                       lambda: r.reference_run(env={"SDL_AUDIODRIVER": "dummy"}))
        add("first frame, offscreen, dummy sound", first_frame(go), first_frame(fo))

        _, _, fo = r.reference_run(env=stats, frames=40)
        ref_ms, _ = frame_stats(fo, range(10, 40))
        for screen in ("home", "map", "level"):
            _, _, go = r.game_run(screen, env=stats)
            ms, calls = frame_stats(go, SCREENS[screen][2])
            add("one drawn frame, software, 1 thread: " + screen, ms, ref_ms)
            if screen == "map":
                add("map draw calls at start", calls)
        _, _, go = r.game_run("map", env=stats, played=True)
        ms, calls = frame_stats(go, SCREENS["map"][2])
        add("one drawn frame, software, 1 thread: map after 60 levels", ms)
        add("map draw calls after 60 levels", calls)

        _, ref_mib, _ = r.reference_run()
        for screen in ("home", "map", "level"):
            _, mib, _ = r.game_run(screen)
            add("peak memory: " + screen, mib, ref_mib)
        _, mib, _ = r.game_run("map", played=True)
        add("peak memory: map after 60 levels", mib)

    goals = {
        "first frame, offscreen, no sound device": ("ratio", 1.2),
        "first frame, offscreen, dummy sound": ("ratio", 1.2),
        "whole process --frames 1": ("ratio", 1.3),
        "one drawn frame, software, 1 thread: home": ("ratio", 1.3),
        "one drawn frame, software, 1 thread: map": ("ratio", 1.3),
        "one drawn frame, software, 1 thread: level": ("ratio", 1.3),
        "peak memory: home": ("ratio", 1.3),
        "peak memory: map": ("ratio", 1.3),
        "peak memory: level": ("ratio", 1.3),
        "peak memory: map after 60 levels": ("below", 170),
        "map draw calls at start": ("at most", 12),
        "map draw calls after 60 levels": ("at most", 25),
    }
    units = lambda key: "" if "draw calls" in key else (" MiB" if "memory" in key else " ms")
    # The machine drifts between rounds (other work on it): each round's own
    # ratio and their spread say more than a ratio of medians alone.
    lines = [("metric (game vs reference, %d paired rounds, medians)" % rounds, "game", "reference", "ratio",
              "paired", "spread", "goal", "met")]
    order = list(goals) + [k for k in samples if k not in goals]
    order.insert(order.index("map draw calls at start"), "one drawn frame, software, 1 thread: map after 60 levels")
    for key in dict.fromkeys(k for k in order if k in samples):
        g, f = samples[key]
        if not g:
            lines.append((key, "n/a", "", "", "", "", goals.get(key, ("", ""))[1], ""))
            continue
        gm = statistics.median(g)
        fm = statistics.median(f) if f else None
        ratio = gm / fm if fm else None
        per_round = [a / b for a, b in zip(g, f) if b] if len(f) == len(g) else []
        paired = statistics.median(per_round) if per_round else None
        spread = ""
        if len(per_round) >= 4:
            q = statistics.quantiles(per_round, n=4)
            spread = "%.2f-%.2f" % (q[0], q[2])
        kind, limit = goals.get(key, (None, None))
        if kind == "ratio":
            judged = paired if paired is not None else ratio
            goal, met = "<= %.1fx" % limit, judged is not None and judged <= limit
        elif kind == "below":
            goal, met = "< %g%s" % (limit, units(key)), gm < limit
        elif kind == "at most":
            goal, met = "<= %d" % limit, gm <= limit
        else:
            goal, met = "", None
        fmt = "%d" if "draw calls" in key else "%.1f"
        lines.append((key, (fmt % gm) + units(key), "" if fm is None else ("%.1f" % fm) + units(key),
                      "" if ratio is None else "%.2f" % ratio, "" if paired is None else "%.2f" % paired, spread,
                      goal, "" if met is None else ("yes" if met else "NO")))
    print_table(lines)
    subprocess.run(["rm", "-rf", r.tmp])


def main(argv):
    benchmark_table(argv[1])
    if len(argv) > 2:
        paired_table(argv[2])


if __name__ == "__main__":
    main(sys.argv)

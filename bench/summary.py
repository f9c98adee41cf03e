#!/usr/bin/env python3
"""Prints the summary table of a tools/bench run from its Google Benchmark JSON files.

Usage: summary.py RESULTS_DIR. Missing benchmarks show as "-"; nothing fails on a figure.
"""

import json
import pathlib
import sys

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(results):
    runs = {}
    for path in sorted(results.glob("*.json")):
        try:
            data = json.loads(path.read_text())
        except (OSError, json.JSONDecodeError) as error:
            print(f"summary: {path.name}: {error}", file=sys.stderr)
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" or b.get("error_occurred"):
                continue
            name = b["name"].split("/iterations:")[0].removesuffix("/manual_time")
            name = name.replace("magbeads::bench::", "")
            b["seconds"] = b["real_time"] * UNIT_SECONDS[b.get("time_unit", "ns")]
            runs[name] = b
    return runs


def machine(results):
    info = {}
    path = results / "machine.txt"
    if path.exists():
        for line in path.read_text().splitlines():
            key, _, value = line.partition("=")
            info[key] = value
    return info


def time_text(seconds):
    if seconds is None:
        return "-"
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= 1e-3:
        return f"{seconds * 1e3:.2f} ms"
    return f"{seconds * 1e6:.0f} µs"


def verdict(ok):
    return "-" if ok is None else ("yes" if ok else "**no**")


def main():
    results = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/bench/results")
    runs = load(results)
    info = machine(results)
    rows = []

    def row(measure, engine, reference, ratio, goal, ok):
        rows.append((measure, engine, reference, ratio, goal, verdict(ok)))

    def get(name):
        return runs.get(name)

    def counter(b, key):
        return None if b is None or key not in b else b[key]

    yardstick = get("BM_Yardstick")
    if yardstick:
        row("Yardstick: plain Bullet step, 101 awake spheres, sphere-box", 
            time_text(yardstick["seconds"]), "", "", "-", None)

    # Game frames against plain Bullet on the same bodies (Bullet's sphere-box registered).
    for window, label in (("carry", "tube carrying"), ("drop", "drop, all falling")):
        for beads in (101, 1000, 5000):
            game = get(f"BM_GameFrame/{window}/{beads}")
            bullet = get(f"BM_BulletReplay/{window}/{beads}")
            if game is None and bullet is None:
                continue
            g = game["seconds"] if game else None
            r = bullet["seconds"] if bullet else None
            awake = counter(game, "awake")
            ratio = g / r if g and r else None
            engine = time_text(g) + (f" ({awake:.0f} awake)" if awake is not None else "")
            goal, ok = "-", None
            if (beads, window) in ((101, "carry"), (1000, "drop")):
                goal, ok = "≤ 0.9 × Bullet", (ratio <= 0.9 if ratio else None)
            row(f"Frame, {beads} beads, {label}", engine,
                f"plain Bullet {time_text(r)}" if r else "-",
                f"{ratio:.2f}" if ratio else "-", goal, ok)
            inner = counter(game, "bulletUs")
            per_bead = counter(game, "overheadNsPerBeadStep")
            if g and inner:
                added = g - inner * 1e-6
                share = added / (inner * 1e-6)
                goal_here = beads == 101 and window == "carry"
                row("  its own Bullet step; what engine and game add",
                    f"{time_text(inner * 1e-6)}; +{time_text(added)} ({share:.0%})", "", "",
                    "≤ 10 %" if goal_here else "-", share <= 0.1 if goal_here else None)
                if per_bead is not None:
                    row("  engine and game, per bead and step", f"{per_bead:.0f} ns", "", "",
                        "-", None)

    load_level = get("BM_ResetLoadLevel")
    by_hand = get("BM_HandBuiltLevel")
    bodies = get("BM_BulletBodies")
    if load_level:
        g = load_level["seconds"]
        ref = []
        if by_hand:
            ref.append(f"by hand {time_text(by_hand['seconds'])}")
        if bodies:
            ref.append(f"Bullet bodies {time_text(bodies['seconds'])}")
        ratio = g / by_hand["seconds"] if by_hand else None
        row("Reset + LoadLevel, 101 beads", time_text(g), ", ".join(ref) or "-",
            f"{ratio:.2f}" if ratio else "-", "-", None)

    autoplay = get("BM_Autoplay/10")
    if autoplay:
        times = counter(autoplay, "realTimes")
        won = counter(autoplay, "allWon")
        row("Autoplay, first 10 levels",
            f"{times:.0f}× real time ({counter(autoplay, 'simSeconds'):.0f} s in "
            f"{time_text(autoplay['seconds'])}){'' if won else ', not all won'}",
            "", "", "-", None)
        steps = counter(autoplay, "yardstickStepsPerSimSecond")
        if steps:
            row("  one simulated second, in yardstick steps",
                f"{steps:.0f} (yardstick {counter(autoplay, 'yardstickUs'):.0f} µs)", "", "",
                "≤ 80", steps <= 80)
        bullet = counter(autoplay, "bulletShare")
        if bullet is not None:
            awake = counter(autoplay, "awake")
            row("  its wall time: Bullet's own step; the built-in player; the rest",
                f"{bullet:.0%}; {counter(autoplay, 'playerShare'):.0%}; "
                f"{counter(autoplay, 'restShare'):.0%}"
                + (f" ({awake:.0f} bodies awake)" if awake is not None else ""),
                "", "", "-", None)
            alone = counter(autoplay, "bulletRealTimes")
            row("  Bullet's own step alone", f"{alone:.0f}× real time", "", "", "-", None)
    start = get("BM_StartToFirstBeads")
    if start:
        row("Process start to first beads", time_text(start["seconds"]), "", "", "< 0.5 s",
            start["seconds"] < 0.5)
    memory = get("BM_HeadlessRunMemory")
    if memory:
        row("Peak resident size, 10-level run", f"{counter(memory, 'peakMiB'):.1f} MiB", "",
            "", "-", None)
        growth = counter(memory, "growthKiB")
        if growth is not None:
            levels = [counter(memory, f"level{i}MiB") for i in range(1, 11)]
            steps = [(levels[i] - levels[i - 1], i + 1) for i in range(2, 10)
                     if levels[i] is not None and levels[i - 1] is not None]
            where = ""
            if steps and max(steps)[0] > 0:
                size, level = max(steps)
                where = f" (most at level {level}: {size * 1024:.0f} KiB)"
            row("Resident growth, level 2 → 10", f"{growth:.0f} KiB{where}", "", "", "none",
                growth <= 0)
            anon = counter(memory, "anonGrowthKiB")
            file = counter(memory, "fileGrowthKiB")
            if anon is not None and file is not None:
                row("  of it the heap and stacks; code and data pages first read",
                    f"{anon:.0f} KiB; {file:.0f} KiB", "", "", "-", None)

    heap = get("BM_HeapInUse")
    if heap and counter(heap, "heapGrowthKiB") is not None:
        levels = [counter(heap, f"heapLevel{i}KiB") for i in range(1, 11)]
        steps = [(levels[i] - levels[i - 1], i + 1) for i in range(2, 10)
                 if levels[i] is not None and levels[i - 1] is not None]
        where = ""
        if steps and max(steps)[0] > 0:
            size, level = max(steps)
            where = f" (most at level {level}: {size:.0f} KiB)"
        row("  heap in use, level 2 → 10", f"{counter(heap, 'heapGrowthKiB'):.0f} KiB{where}",
            "", "", "-", None)

    world = get("BM_WorldStep/awake")
    plain = get("BM_BulletStep/awake_plain_same_tuning")
    if world and plain:
        ratio = world["seconds"] / plain["seconds"]
        row("PhysicsWorld step, 101 awake spheres", time_text(world["seconds"]),
            f"plain Bullet {time_text(plain['seconds'])}", f"{ratio:.2f}", "-", None)

    check = get("BM_CheckSceneText/300000")
    check_twice = get("BM_CheckSceneText/600000")
    parse = get("BM_PlainJsonParse/300000")
    if check and parse:
        growth = f", 600,000: {time_text(check_twice['seconds'])}" if check_twice else ""
        ratio = check["seconds"] / parse["seconds"]
        row("Scene check, 300,000 objects", time_text(check["seconds"]) + growth,
            f"plain JSON parse {time_text(parse['seconds'])}", f"{ratio:.2f}", "< 1 s",
            check["seconds"] < 1)

    print(f"Machine: {info.get('nproc', '?')} × {info.get('cpu', '?')}, "
          f"load average {info.get('load', '?')} at the start; "
          f"scene {info.get('scene', '?')}; commit {info.get('commit', '?')}")
    print()
    header = ("Measure", "Engine and game", "Reference", "Ratio", "Goal", "Met")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for r in rows:
        print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Plays levels in a real window under xvfb-run and tells frame rates and frame times.

Usage: window.py EXE [--levels N] [--baseline EXE] [--rounds R] [--only SIZExTHREADS ...]
                   [--out FILE]

Each case (screen size, renderer threads) runs the built-in player over the first N levels with
--frame-stats; with --baseline the other executable plays the same levels in the same case right
after, round after round, so that both meet the same load. A baseline without --frame-stats
still reports its frame rate (from --report). Prints a Markdown table; nothing fails on a figure.
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile

CASES = [("621x1344", 2), ("621x1344", 4), ("1242x2688", 2), ("1242x2688", 4)]


def load():
    return " ".join(pathlib.Path("/proc/loadavg").read_text().split()[:3])


def play(exe, size, threads, levels, stats):
    width, height = (int(v) for v in size.split("x"))
    with tempfile.TemporaryDirectory() as tmp:
        report = pathlib.Path(tmp) / "report.jsonl"
        frames = pathlib.Path(tmp) / "frames.jsonl"
        args = [exe, "--screen", size, f"--autoplay={levels}", "--save",
                str(pathlib.Path(tmp) / "save.db"), "--report", str(report)]
        if stats:
            args += ["--frame-stats", str(frames)]
        screen = f"-screen 0 {width + 64}x{height + 64}x24"
        env = dict(os.environ, LP_NUM_THREADS=str(threads))
        subprocess.run(["xvfb-run", "-a", "-s", screen] + args, env=env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        levels_run = [json.loads(line) for line in report.read_text().splitlines()]
        lines = [json.loads(l) for l in frames.read_text().splitlines()] if stats else []
    out = {"frames": sum(r["frames"] for r in levels_run),
           "wallMs": sum(r["wallMs"] for r in levels_run),
           "won": sum(1 for r in levels_run if r["won"])}
    out["fps"] = out["frames"] / out["wallMs"] * 1000 if out["wallMs"] else 0
    run = next((l for l in lines if l.get("run")), None)
    if run:
        out.update(p99=run["frameMs"]["p99"], p50=run["frameMs"]["p50"],
                   drawMs=run["drawMs"], gpuMs=run["gpuMs"], firstFrameMs=run["firstFrameMs"])
        seconds = [l for l in lines if not l.get("run")]
        out["qualities"] = sorted({l["quality"] for l in seconds})
        out["scale"] = seconds[-1]["renderScale"] if seconds else None
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--levels", type=int, default=3)
    parser.add_argument("--baseline")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--only", nargs="*", default=[],
                        help="cases to run, such as 621x1344x2 (screen size and threads)")
    parser.add_argument("--out")
    a = parser.parse_args()
    results = []
    print(f"load at the start: {load()}", file=sys.stderr)
    cases = [c for c in CASES if not a.only or f"{c[0]}x{c[1]}" in a.only]
    for size, threads in cases:
        for round_ in range(a.rounds):
            row = {"size": size, "threads": threads, "round": round_,
                   "new": play(a.exe, size, threads, a.levels, True)}
            if a.baseline:
                row["baseline"] = play(a.baseline, size, threads, a.levels, False)
            row["load"] = load()
            results.append(row)
            print(json.dumps(row), file=sys.stderr)
    if a.out:
        pathlib.Path(a.out).write_text(json.dumps(results, indent=1))

    print("| Screen | LP_NUM_THREADS | fps | p50 ms | p99 ms | draw CPU ms | GPU ms | quality, scale |"
          " first frame ms | baseline fps | load |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for r in results:
        n, b = r["new"], r.get("baseline")
        base = f"{b['fps']:.1f}" if b else "-"
        print(f"| {r['size']} | {r['threads']} | {n['fps']:.1f} | {n.get('p50', '-')} | "
              f"{n.get('p99', '-')} | {n.get('drawMs', '-')} | {n.get('gpuMs', '-')} | "
              f"{'/'.join(n.get('qualities', []))}, {n.get('scale')} | {n.get('firstFrameMs', '-')} | "
              f"{base} | {r['load']} |")


if __name__ == "__main__":
    main()

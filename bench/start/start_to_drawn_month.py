#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the start of tally-nest to a fully drawn month against an empty Qt window.

Under a private Xvfb, in round-robin rounds (the order turns each round), start_probe starts
each program and reports when its window was mapped, when its painting settled and its
resident memory 2 s after the map. The programs are: the empty window (a QWidget with a label),
tally-nest over a file of one month and tally-nest over a file of 1,200 months, each a
household month, and each start the day's first (the backups are removed before it). Printed
are the medians of the per-round ratios, which hold on a machine that other work slows down
now and then, and the medians of the raw figures.

Usage: bench/start/start_to_drawn_month.py [--build build-test] [--rounds 8] [--program PATH]
                                           [--compare PATH]
(--program measures another build of tally-nest with this build's probe and files; --compare
adds another build to the same rounds, e.g. the one before a change, with files of its own)
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24", "-nolisten",
         "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number


class Program:
    def __init__(self, name, command, home=None):
        self.name = name
        self.command = command
        self.home = home

    def environment(self, display):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": display,
               "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8", "TZ": os.environ.get("TZ", "UTC")}
        if self.home:
            env.update({"HOME": str(self.home), "XDG_DATA_HOME": str(self.home / "data"),
                        "XDG_CONFIG_HOME": str(self.home / "config"),
                        "XDG_RUNTIME_DIR": str(self.home / "runtime")})
        return env

    def run(self, probe, display):
        if self.home:
            # Every start is the day's first.
            shutil.rmtree(self.home / "data" / "tally-nest" / "backups", ignore_errors=True)
        result = subprocess.run([str(probe)] + self.command, env=self.environment(display),
                                capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            sys.exit(f"{self.name}: {result.stderr.strip()}")
        mapped, settled, rss = result.stdout.split()
        return {"map": float(mapped), "settle": float(settled), "rss": float(rss)}


def tally_home(root, name, seeder, months):
    home = root / name
    for folder in ("data/tally-nest", "config", "runtime"):
        (home / folder).mkdir(parents=True)
    (home / "runtime").chmod(0o700)
    subprocess.run([str(seeder), str(home / "data" / "tally-nest" / "tally_nest.sqlite"),
                    str(months)], check=True)
    return home


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-test", type=Path)
    parser.add_argument("--rounds", default=8, type=int)
    parser.add_argument("--program", type=Path)
    parser.add_argument("--compare", type=Path)
    args = parser.parse_args()
    build = args.build.resolve()
    probe = build / "bench" / "start_probe"
    with tempfile.TemporaryDirectory(prefix="tally-start-") as folder:
        root = Path(folder)
        seeder = build / "bench" / "seed_household_months"
        program = str((args.program or build / "src" / "tally-nest").resolve())
        programs = [
            Program("empty", [str(build / "bench" / "empty_window")]),
            Program("one", [program], tally_home(root, "one", seeder, 1)),
            Program("many", [program], tally_home(root, "many", seeder, 1200)),
        ]
        if args.compare:
            other = str(args.compare.resolve())
            programs += [
                Program("one'", [other], tally_home(root, "one-compared", seeder, 1)),
                Program("many'", [other], tally_home(root, "many-compared", seeder, 1200)),
            ]
        xvfb, display = start_xvfb()
        try:
            # A first start of each writes what later starts find (the month chosen, the
            # window's place) and brings the files into the page cache.
            for each in programs:
                each.run(probe, display)
            figures = {each.name: [] for each in programs}
            for round_number in range(args.rounds):
                turn = round_number % len(programs)
                for each in programs[turn:] + programs[:turn]:
                    figures[each.name].append(each.run(probe, display))
        finally:
            xvfb.terminate()
            xvfb.wait()

    def ratios(top, bottom, key):
        return statistics.median(a[key] / b[key] for a, b in zip(figures[top], figures[bottom]))

    def median(name, key):
        return statistics.median(f[key] for f in figures[name])

    print(f"{args.rounds} rounds; medians of the raw figures (ms from the start; RSS in MiB "
          "2 s after the map):")
    for name in figures:
        print(f"  {name:6} mapped {median(name, 'map'):7.1f}  settled {median(name, 'settle'):7.1f}"
              f"  RSS {median(name, 'rss') / 1024:6.1f}")
    marks = ["", "'"] if args.compare else [""]
    for mark in marks:
        one, many = "one" + mark, "many" + mark
        title = str(args.compare) if mark else "tally-nest"
        print(f"medians of the per-round ratios, {title}:")
        print(f"  mapped, one month / empty window        {ratios(one, 'empty', 'map'):.2f}")
        print(f"  paint settled, one month / empty window {ratios(one, 'empty', 'settle'):.2f}")
        print(f"  paint settled, 1,200 months / one month {ratios(many, one, 'settle'):.2f}")
        print(f"  memory, one month / empty window        {ratios(one, 'empty', 'rss'):.2f}")
        print(f"  memory, 1,200 months / one month        {ratios(many, one, 'rss'):.2f}")


if __name__ == "__main__":
    main()

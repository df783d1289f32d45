#!/usr/bin/env python3
"""How long the configuration window holds the simulator's main thread in a big cockpit, under Wine.

Assembles a case for the stand-in simulator (win32 build, tests/wine/run_case.sh) with 16
virtual cards of 512 inputs, 120 direct and 448 multiplexed outputs on 24 ports (about 17,600
tree items once every folder is filled), opens the window, chooses "Expand all" and then
"Collapse all", and polls the status bar every 100 ms. The host's steps run on the simulator's
main thread, so the gap between two steps beyond their 100 ms wait is the time a window message
held it.

  cmake --build --preset win32 && bench/window_hold.py [--build build/win32]

Prints the time the window took to open, how long each job ran and the longest hold during it.
"""

import argparse
import os
import re
import subprocess
import sys

CARDS = 16
POLLS = 400  # 40 s of polling per command


def cards_text():
    cards = []
    for c in range(CARDS):
        lines = [f"card Big{c:02d}", f"  model QX-BIG{c:02d}", f"  serial B{c:02d}", "  type 1",
                 "  model-code 0x0800", "  inputs 512", "  direct-outputs 120", "  mux-outputs 448", "  ports 24"]
        for p in range(24):
            lines.append(f"  port {p} " + ("input" if p < 16 else "output direct" if p < 20 else "output multiplexed"))
        cards.append("\n".join(lines))
    return "\n".join(cards) + "\n"


def scenario_text():
    steps = ["load", "init", f"wait-for 20000 driver: RetrieveStatus: card {CARDS - 1}", "note open", "command 2005",
             "ui wait-window 10000 Tarvo FS Interface Manager", "note opened", "wait 1000"]
    for command, name in (("2014", "expand"), ("2017", "collapse")):
        steps += [f"note {name}", f"ui menu-command {command}"]
        for _ in range(POLLS):
            steps += ["wait 100", "ui status"]
    steps += ["ui click 2092", "wait 500", "deinit", "unload"]
    return "\n".join(steps) + "\n"


def report(transcript):
    lines = open(transcript, encoding="latin-1").read().splitlines()
    stamp = lambda line: int(re.match(r"\[\s*(\d+)\]", line).group(1))
    notes = {m.group(1): stamp(l) for l in lines for m in [re.search(r"\] note: (\w+)$", l)] if m}
    print(f"window opened in {notes['opened'] - notes['open']} ms")
    for name, text in (("expand", "Expanding all items..."), ("collapse", "Collapsing all items...")):
        start = notes[name]
        end = None
        holds = []
        previous = None
        for line in lines:
            t = stamp(line) if line.startswith("[") else None
            if t is None or t < start:
                continue
            if re.search(r"\] step \d+: wait 100$", line):
                if previous is not None:
                    holds.append(t - previous - 100)
                previous = t
            m = re.search(r'\] ui: status 1 "(.*)"$', line)
            if m and m.group(1) != text and end is None and t > start:
                end = t
                break
        took = f"{end - start} ms" if end is not None else f"more than {POLLS / 10:.0f} s"
        print(f"{name:9} all items: took {took}, the longest hold of the main thread {max(holds)} ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/win32")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(args.build)
    case = os.path.join(build, "window-hold", "case")
    work = os.path.join(build, "window-hold", "run")
    os.makedirs(case, exist_ok=True)
    for name, text in (("cards.txt", cards_text()), ("scenario.txt", scenario_text()),
                       ("expect.txt", "lacks ^problem:\n")):
        with open(os.path.join(case, name), "w") as f:
            f.write(text)
    result = subprocess.run([os.path.join(root, "tests/wine/run_case.sh"), "--platform", "win32", "--case", case,
                             "--work", work, "--standins", os.path.join(build, "standins"), "--module",
                             os.path.join(build, "dist/Modules/pvex.dll"), "--dist", os.path.join(build, "dist")])
    if result.returncode != 0:
        sys.exit(f"the run failed; see {work}/sim/transcript.txt")
    report(os.path.join(work, "sim", "transcript.txt"))


if __name__ == "__main__":
    main()

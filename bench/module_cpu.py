#!/usr/bin/env python3
"""The module's CPU share in a big cockpit, per worker thread, as anyone can repeat it.

Assembles a simulator folder around the native build (the stand-in simulator, the virtual
driver, the module): 16 virtual cards of 512 inputs, each with its own model name, and a
configuration file that binds one device to each card with

  - 2000 lamps on token variables (125 per card: 60 on 4 direct ports, 65 on 3 multiplexed
    ports; 500 variables, each behind 4 lamps, that keep their values),
  - 4 displays (one multiplexed port of the first 4 cards shows 3 values),
  - FS Keys events on lines 0 to 7 of every card (STROBES_ON / STROBES_OFF),
  - 64 switches held on per card (lines 256 to 319, without actions).

Then it flies two scenarios and reads each thread's CPU time from /proc over the same window:

  idle      nothing changes
  toggling  the 128 lines with events (8 per card) change state every 100 ms (10 Hz)

and prints the share of one core that each worker thread took, and their sum (the module).
The host's own threads (scenario, transcript) are listed apart; the module's figures include
the time spent inside the stand-in simulator's and the virtual driver's procedures that the
workers call, as in a real simulator.

  cmake --build --preset native && bench/module_cpu.py [--build build/native] [--seconds 30]

Goals: the module at most 2 % of one core idle and at most 3 % toggling.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

CARDS = 16
LINES = 512
INPUT_PORTS = 16  # ports 0 to 15
DIRECT_PORTS = range(16, 20)  # 15 outputs each
MUX_PORTS = range(20, 24)  # 56 outputs each; port 23 is a display port on the first 4 cards
DISPLAY_PORT = 23
DISPLAY_CARDS = 4
LAMPS_PER_CARD = 125
DIRECT_LAMPS = 60
VARIABLES = 500
EVENT_LINES = 8
HELD_LINES = range(256, 320)
STROBES_ON = 0x10204
STROBES_OFF = 0x10205
WORKERS = ("DoInputThread", "DoOutputThread", "SendKeysThread")


def card_file():
    lines = []
    for card in range(CARDS):
        lines += [
            f"card Panel {card:02d}",
            f"  model QX-512 {chr(ord('A') + card)}",
            f"  serial P{card:02d}",
            "  type 1",
            "  model-code 0x0710",
            f"  inputs {LINES}",
            "  direct-outputs 512",
            "  mux-outputs 2000",
            "  ports 24",
        ]
        lines += [f"  port {p} input" for p in range(INPUT_PORTS)]
        lines += [f"  port {p} output direct" for p in DIRECT_PORTS]
        lines += [f"  port {p} output multiplexed" for p in MUX_PORTS]
    return "\n".join(lines) + "\n"


def lamp(index, token):
    return {
        "index": index,
        "conditions": {"executeTabs": 1, "level": 10},
        "token": {"mode": 0, "tokenId": token, "maskOp": 0, "mask": 1},
    }


def device(card):
    lamp_base = card * LAMPS_PER_CARD
    direct = [lamp(15 * DIRECT_PORTS[0] + k, 1 + (lamp_base + k) % VARIABLES) for k in range(DIRECT_LAMPS)]
    mux = [
        lamp(56 * MUX_PORTS[0] + k, 1 + (lamp_base + DIRECT_LAMPS + k) % VARIABLES)
        for k in range(LAMPS_PER_CARD - DIRECT_LAMPS)
    ]
    inputs = [
        {
            "index": line,
            "conditions": {"executeTabs": 8},
            "fsKeys": {"pressEventId": STROBES_ON, "releaseEventId": STROBES_OFF},
        }
        for line in range(EVENT_LINES)
    ]
    ports = []
    if card < DISPLAY_CARDS:
        value = {"factor": 1, "constant": 0, "minimum": 0, "maximum": 99999, "decimalDigits": 0}
        ports.append({
            "index": DISPLAY_PORT,
            "conditions": {"overrideSegments": 1, "executeTabs": 1, "level": 10},
            "display": {"values": [
                dict(value, tokenId=61, integerDigits=3),  # airspeed
                dict(value, tokenId=107, integerDigits=3, leadingZero=1),  # heading bug
                dict(value, tokenId=109, integerDigits=5),  # selected altitude
            ]},
        })
    return {
        "settingsEnabled": 1,
        "deviceName": f"Panel {card:02d}",
        "modelName": f"QX-512 {chr(ord('A') + card)}",
        "serialNumber": f"P{card:02d}",
        "typeCode": 1,
        "modelCode": 0x0710,
        "inputCount": LINES,
        "directOutputCount": 512,
        "muxOutputCount": 2000,
        "portCount": 24,
        "infoLong1": 3,
        "inputs": inputs,
        "directOutputs": direct,
        "muxOutputs": mux,
        "ports": ports,
    }


def scenario(mode, seconds):
    # The variables behind the lamps keep their values (half of the lamps lit), so that nothing
    # changes but what the scenario changes.
    steps = [f"var {variable} {variable % 2}" for variable in range(1, VARIABLES + 1)]
    steps += ["load", "init", f"wait-for 20000 driver: RetrieveStatus: card {CARDS - 1}"]
    steps += [f"input {card} {line} 1" for card in range(CARDS) for line in HELD_LINES]
    steps += ["wait 2000", "note measure"]
    passes = (seconds + 5) * 10
    if mode == "idle":
        steps.append(f"wait {passes * 100}")
    else:
        for n in range(passes):
            state = 1 - n % 2
            steps += [f"input {card} {line} {state}" for card in range(CARDS) for line in range(EVENT_LINES)]
            steps.append("wait 100")
    return "\n".join(steps) + "\n"


def thread_times(pid):
    """CPU time in seconds and name of every thread of the process."""
    ticks = os.sysconf("SC_CLK_TCK")
    times = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            try:
                with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                    cpu = int(f.read().split()[0]) / 1e9  # nanoseconds on a CPU
            except (OSError, ValueError, IndexError):
                with open(f"/proc/{pid}/task/{tid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                cpu = (int(fields[11]) + int(fields[12])) / ticks  # utime + stime
        except OSError:
            continue  # the thread ended
        times[tid] = (name, cpu)
    return times


def wait_for_line(path, text, process, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return False
        if os.path.exists(path):
            with open(path, errors="replace") as f:
                if text in f.read():
                    return True
        time.sleep(0.1)
    return False


def measure(build, folder, mode, seconds):
    with open(os.path.join(folder, "scenario.txt"), "w") as f:
        f.write(scenario(mode, seconds))
    transcript = os.path.join(folder, f"transcript-{mode}.txt")
    if os.path.exists(transcript):
        os.remove(transcript)
    env = dict(os.environ, PVEX_SETTINGS_FILE=os.path.join(folder, "settings.ini"))
    with open(os.path.join(folder, f"host-{mode}.txt"), "w") as out:
        host = subprocess.Popen(
            ["./simhost", "--scenario", "scenario.txt", "--transcript", transcript],
            cwd=folder, env=env, stdout=out, stderr=subprocess.STDOUT)
    try:
        if not wait_for_line(transcript, "note: measure", host, 120):
            sys.exit(f"{mode}: the host did not reach the measurement (see {transcript})")
        before = thread_times(host.pid)
        start = time.monotonic()
        time.sleep(seconds)
        after = thread_times(host.pid)
        wall = time.monotonic() - start
        status = host.wait(timeout=seconds + 120)
    finally:
        if host.poll() is None:
            host.kill()
    if status != 0:
        sys.exit(f"{mode}: the host reported problems (status {status}, see {transcript})")
    with open(transcript, errors="replace") as f:
        text = f.read()
    bound = text.count("RetrieveStatus: card")
    if bound < CARDS:
        sys.exit(f"{mode}: only {bound} of {CARDS} cards were bound (see {transcript})")
    shares = {}
    for tid, (name, cpu) in after.items():
        used = cpu - before.get(tid, (name, 0.0))[1]
        shares[name] = shares.get(name, 0.0) + 100.0 * used / wall
    return shares, text.count("event: ")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default="build/native", help="the native build folder")
    parser.add_argument("--seconds", type=int, default=30, help="length of each measurement")
    parser.add_argument("--mode", choices=("idle", "toggling", "both"), default="both")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    needed = ["standins/simhost", "standins/qxmodules/qxusb.so", "dist/Modules/pvex.so", "tools/fscjson/fscjson"]
    for path in needed:
        if not os.path.exists(os.path.join(build, path)):
            sys.exit(f"{os.path.join(build, path)} is missing: build the native preset first")

    folder = os.path.join(build, "module-cpu")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "qxmodules"))
    for name in os.listdir(os.path.join(build, "standins")):
        if name == "simhost" or name.endswith(".DLL.so"):
            shutil.copy(os.path.join(build, "standins", name), folder)
    shutil.copy(os.path.join(build, "standins/qxmodules/qxusb.so"), os.path.join(folder, "qxmodules"))
    shutil.copytree(os.path.join(build, "dist"), folder, dirs_exist_ok=True)
    with open(os.path.join(folder, "qxmodules/cards.txt"), "w") as f:
        f.write(card_file())
    config = {"format": "pvex configuration", "version": 1, "devices": [device(c) for c in range(CARDS)]}
    with open(os.path.join(folder, "orla.json"), "w") as f:
        json.dump(config, f, indent=1)
    subprocess.run([os.path.join(build, "tools/fscjson/fscjson"), "from-json", os.path.join(folder, "orla.json"),
                    os.path.join(folder, "Modules/orla.fsc")], check=True)

    print(f"{CARDS} cards of {LINES} inputs, {CARDS * LAMPS_PER_CARD} lamps on {VARIABLES} variables, "
          f"{DISPLAY_CARDS} displays; {args.seconds} s per measurement; % of one core")
    modes = ("idle", "toggling") if args.mode == "both" else (args.mode,)
    for mode in modes:
        shares, events = measure(build, folder, mode, args.seconds)
        module = sum(shares.get(name, 0.0) for name in WORKERS)
        workers = "  ".join(f"{name} {shares.get(name, 0.0):5.2f}" for name in WORKERS)
        others = "  ".join(f"{name} {share:.2f}" for name, share in sorted(shares.items()) if name not in WORKERS)
        print(f"{mode:9s} module {module:5.2f}  ({workers})  {events} events")
        print(f"{'':9s} host threads: {others}")


if __name__ == "__main__":
    main()

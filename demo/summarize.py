#!/usr/bin/env python3
"""Turns the stand-in simulator's transcript of the demo into a short, readable account.

Usage: summarize.py TRANSCRIPT CONFIGURATION_JSON

Each "note:" line of the transcript starts a section; a section lists the events the module
sent to the simulator, the lamps lit after it and the last text of the display. The module's
log follows. The names of
lamps and display fields come from the configuration (the JSON form of the .fsc file).
"""

import json
import re
import sys

LINE = re.compile(r"^\[\s*(\d+)\] (.*)$")
EVENT = re.compile(r"^event: (0x[0-9a-f]+) param (-?\d+).*?(?: \((\w+)\))?$")
LAMPS = re.compile(r"^driver: WriteDirectOutput: card 0 port (\d+), words (.*), result")
DISPLAY = re.compile(r'^driver: WriteDisplayOutput: card 0 port (\d+), text "(.*)", level (\d+)')
WORD = re.compile(r"(\d+):(0x[0-9a-fA-F]+|\d+)")
DIRECT_OUTPUTS_PER_PORT = 15


def load_configuration(path):
    with open(path, encoding="utf-8") as f:
        device = json.load(f)["devices"][0]
    lamps = {o["index"]: o.get("notes", {}).get("description", f"output {o['index']}")
             for o in device.get("directOutputs", [])}
    fields = []
    for port in device.get("ports", []):
        for value in port.get("display", {}).get("values", []):
            width = value.get("integerDigits", 0) + value.get("decimalDigits", 0)
            if value.get("decimalDigits", 0) > 0:
                width += 1  # the decimal point
            name = re.sub(r"^0x[0-9A-F]+ \((\w+)\)$", r"\1", str(value.get("tokenId", "")))
            fields.append((name, width))
    return device.get("deviceName", "card"), lamps, fields


def split_display(text, fields):
    parts, at = [], 0
    for name, width in fields:
        parts.append(f"{name} {text[at:at + width].strip() or '-'}")
        at += width
    return ", ".join(parts)


class Section:
    def __init__(self, start_ms, title):
        self.start_ms = start_ms
        self.title = title
        self.events = []  # [name, count]
        self.lamps = None
        self.display = None
        self.displays = 0

    def add_event(self, name):
        if self.events and self.events[-1][0] == name:
            self.events[-1][1] += 1
        else:
            self.events.append([name, 1])


def read_sections(path, lamps):
    sections = [Section(0, "The module starts and binds the card to its configuration")]
    lit = set()
    problems, log = [], []
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            match = LINE.match(raw.rstrip("\n"))
            if not match:
                continue
            ms, text = int(match.group(1)), match.group(2)
            section = sections[-1]
            if text.startswith("note: "):
                sections.append(Section(ms, text[len("note: "):]))
            elif text.startswith("problem: "):
                problems.append(text)
            elif text.startswith("log: "):
                log.append(text[len("log: "):])
            elif (event := EVENT.match(text)):
                # A release without a configured event sends event 0; it does nothing.
                if int(event.group(1), 16) != 0:
                    section.add_event(event.group(3) or event.group(1))
            elif (words := LAMPS.match(text)):
                base = int(words.group(1)) * DIRECT_OUTPUTS_PER_PORT
                lit = {base + int(i) for i, v in WORD.findall(words.group(2)) if int(v, 0) != 0}
                section.lamps = [lamps.get(i, f"output {i}") for i in sorted(lit)]
            elif (display := DISPLAY.match(text)):
                section.display = display.group(2)
                section.displays += 1
    return sections, problems, log


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    card, lamps, fields = load_configuration(sys.argv[2])
    sections, problems, log = read_sections(sys.argv[1], lamps)

    print(f'The demo flight, on the virtual card "{card}"')
    print()
    for section in sections:
        print(f"{section.start_ms / 1000:6.2f} s  {section.title}")
        for name, count in section.events:
            print(f"          sent {name}" + (f" x{count}" if count > 1 else ""))
        if section.lamps is not None:
            print("          lamps lit: " + (", ".join(section.lamps) if section.lamps else "none"))
        if section.display is not None:
            times = "once" if section.displays == 1 else f"{section.displays} times"
            print(f'          display "{section.display}" (written {times})')
            print(f"            = {split_display(section.display, fields)}")
        print()
    print("The module's log (start-up, detection and binding of the card, stop):")
    for line in log:
        if line.strip():
            print("  " + line)
    if problems:
        print(f"{len(problems)} problems in the run:")
        for line in problems:
            print("  " + line)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

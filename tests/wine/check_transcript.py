#!/usr/bin/env python3
"""Checks a stand-in host transcript against an expectation file.

Usage: check_transcript.py TRANSCRIPT EXPECTATIONS EXIT_STATUS

Each line of the expectation file is one assertion ('#' starts a comment). Patterns are Python
regular expressions searched in each transcript line, without its time prefix "[  123] ".

    has PATTERN                 some line matches
    lacks PATTERN               no line matches
    count N PATTERN             exactly N lines match
    count N..M PATTERN          N to M lines match (for counts that depend on timing)
    order P1 >> P2 [>> P3 ...]  lines matching P1, P2, ... appear in this order
    lines P1 >> P2 [>> P3 ...]  lines matching P1, P2, ... appear one right after the other
    within MS P1 >> P2          the first line matching P2 after the first matching P1 comes at
                                most MS milliseconds later (by the lines' time prefixes)
    exit N                      the host exited with N (without this line: 0)
"""
import re
import sys


def read_transcript(path):
    """The lines without their time prefixes, and the times in milliseconds (None: no prefix)."""
    lines = []
    times = []
    with open(path, encoding='latin-1') as f:
        for raw in f:
            line = raw.rstrip('\r\n')
            prefix = re.match(r'^\[\s*(\d+)\] ', line)
            times.append(int(prefix.group(1)) if prefix else None)
            lines.append(line[prefix.end():] if prefix else line)
    return lines, times


def first_match(lines, pattern, start):
    for index in range(start, len(lines)):
        if pattern.search(lines[index]):
            return index
    return None


def check(lines, times, expectations, status):
    failures = []
    expected_status = 0
    for number, raw in enumerate(expectations, 1):
        text = raw.strip()
        if not text or text.startswith('#'):
            continue
        word, _, rest = text.partition(' ')
        rest = rest.strip()
        where = f'line {number}: {text}'
        try:
            if word == 'has':
                if first_match(lines, re.compile(rest), 0) is None:
                    failures.append(f'{where}\n    no line matches')
            elif word == 'lacks':
                pattern = re.compile(rest)
                found = [line for line in lines if pattern.search(line)]
                if found:
                    failures.append(f'{where}\n    but: ' + '\n         '.join(found[:5]))
            elif word == 'count':
                wanted, _, pattern_text = rest.partition(' ')
                pattern = re.compile(pattern_text.strip())
                got = sum(1 for line in lines if pattern.search(line))
                low, _, high = wanted.partition('..')
                if not int(low) <= got <= int(high or low):
                    failures.append(f'{where}\n    {got} lines match')
            elif word == 'order':
                at = 0
                for part in rest.split('>>'):
                    found = first_match(lines, re.compile(part.strip()), at)
                    if found is None:
                        failures.append(f'{where}\n    nothing matches "{part.strip()}" after line {at + 1}')
                        break
                    at = found + 1
            elif word == 'lines':
                patterns = [re.compile(part.strip()) for part in rest.split('>>')]
                if not any(all(p.search(lines[start + k]) for k, p in enumerate(patterns))
                           for start in range(len(lines) - len(patterns) + 1)):
                    failures.append(f'{where}\n    no run of {len(patterns)} lines matches')
            elif word == 'within':
                limit, _, pair = rest.partition(' ')
                first, _, second = pair.partition('>>')
                start = first_match(lines, re.compile(first.strip()), 0)
                end = None if start is None else first_match(lines, re.compile(second.strip()), start + 1)
                if end is None:
                    failures.append(f'{where}\n    the two lines are not there in this order')
                elif times[start] is None or times[end] is None:
                    failures.append(f'{where}\n    a line without a time')
                elif times[end] - times[start] > int(limit):
                    failures.append(f'{where}\n    {times[end] - times[start]} ms apart')
            elif word == 'exit':
                expected_status = int(rest)
            else:
                failures.append(f'{where}\n    unknown assertion "{word}"')
        except re.error as error:
            failures.append(f'{where}\n    bad pattern: {error}')
    if status != expected_status:
        failures.append(f'the host exited with {status}, expected {expected_status}')
    return failures


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    lines, times = read_transcript(sys.argv[1])
    with open(sys.argv[2], encoding='utf-8') as f:
        expectations = f.read().splitlines()
    failures = check(lines, times, expectations, int(sys.argv[3]))
    for failure in failures:
        print('FAILED ' + failure)
    print(f'transcript check against {sys.argv[2]}: {len(failures)} failures')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Runs a generated program through LinuxCNC's rs274 and checks its moves.

Usage: toolpath_rs274_check.py PROGRAM WANT RS274-OUTPUT

WANT lists the tool path's moves, one a line: "rapid x y z", "feed x y z"
or "arc x y cx cy dir" (dir 1 counter-clockwise, -1 clockwise). Moves that
end where the tool already is are dropped on both sides (the writer leaves
them out). rs274 must run the program, its moves must end where WANT says
(within 1e-4: rs274 prints four decimals), its arcs must turn about the
centres WANT gives in the same direction, and every arc must start and end
at the same distance from its centre. Prints the first differences and
exits 1 when any.
"""
import math
import os
import re
import subprocess
import sys
import tempfile

TOL = 1e-4
CALL = re.compile(r"(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\(([^)]*)\)")


def run_rs274(program, output):
    # rs274 maps its tool table through a file in $HOME, truncated by every
    # run: a run beside it (of any suite, any checkout) would crash it, so
    # each run gets a home of its own.
    with tempfile.TemporaryDirectory() as home:
        subprocess.run(["rs274", "-g", program, output], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=home), timeout=60)
    moves = []
    pos = (0.0, 0.0, 0.0)
    for line in open(output):
        m = CALL.search(line)
        if not m:
            continue
        v = [float(a) for a in m.group(2).split(",")]
        if m.group(1) == "ARC_FEED":
            e1, e2, c1, c2, rot, z = v[:6]
            end = (e1, e2, z)
            moves.append(("arc", end, (c1, c2), 1 if rot > 0 else -1, pos))
        else:
            end = tuple(v[:3])
            moves.append(("rapid" if m.group(1) == "STRAIGHT_TRAVERSE" else "feed", end, None, 0, pos))
        pos = end
    return moves


def wanted(path):
    moves = []
    pos = (0.0, 0.0, 0.0)
    for line in open(path):
        w = line.split()
        if not w:
            continue
        if w[0] == "arc":
            x, y, cx, cy = map(float, w[1:5])
            end = (x, y, pos[2])
            moves.append(("arc", end, (cx, cy), int(w[5]), pos))
        else:
            end = tuple(map(float, w[1:4]))
            if all(abs(a - b) < TOL for a, b in zip(end, pos)):
                continue
            moves.append((w[0], end, None, 0, pos))
        pos = end
    return moves


def main():
    program, want, output = sys.argv[1:4]
    theirs = run_rs274(program, output)
    ours = wanted(want)
    problems = []
    if not theirs:
        problems.append("rs274 gave no moves")
    if len(theirs) != len(ours):
        problems.append("%d moves from rs274, %d in the tool path" % (len(theirs), len(ours)))
    for i, (t, o) in enumerate(zip(theirs, ours)):
        if t[0] != o[0] and not (t[0] == "feed" and o[0] == "feed"):
            problems.append("move %d: %s from rs274, %s in the tool path" % (i + 1, t[0], o[0]))
            continue
        if any(abs(a - b) > TOL for a, b in zip(t[1], o[1])):
            problems.append("move %d: ends at %s, the tool path says %s" % (i + 1, t[1], o[1]))
        if t[0] == "arc":
            if any(abs(a - b) > TOL for a, b in zip(t[2], o[2])) or t[3] != o[3]:
                problems.append("move %d: centre %s dir %d, the tool path says %s dir %d" % (i + 1, t[2], t[3], o[2], o[3]))
            r0 = math.hypot(t[4][0] - t[2][0], t[4][1] - t[2][1])
            r1 = math.hypot(t[1][0] - t[2][0], t[1][1] - t[2][1])
            if abs(r0 - r1) > TOL:
                problems.append("move %d: arc starts %.6f and ends %.6f from its centre" % (i + 1, r0, r1))
    if problems:
        print("\n".join(problems[:20]))
        return 1
    print("OK %d moves" % len(theirs))
    return 0


if __name__ == "__main__":
    sys.exit(main())

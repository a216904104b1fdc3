#!/usr/bin/env python3
"""Checks a transformed program against its input with LinuxCNC's rs274.

rs274_compare.py OP V1 V2 V3 HEADER_IN HEADER_OUT IN OUT
OP is rotate, mirror, scale or translate (XY plane; angles in degrees).
Both programs are run through `rs274 -g` (their header lines first); the
input's moves, transformed, must be the output's moves within 1e-4.
Prints "OK" or the first difference.
"""
import math
import os
import re
import subprocess
import sys
import tempfile


def moves(header, path):
    with open(path, "rb") as f:
        body = f.read().decode("latin-1").replace("\r\n", "\n")
    with tempfile.TemporaryDirectory() as d:
        ngc = os.path.join(d, "p.ngc")
        with open(ngc, "w") as f:
            f.write(header.replace(";", "\n") + "\n" + body + "\nM2\n")
        # rs274 reads commands from its stdin when it has one: it gets none,
        # and writes its canonical calls to a file of its own. It maps its
        # tool table through a file in $HOME, truncated by every run: runs
        # beside it (of any suite, any checkout) would crash it, so each run
        # gets a home of its own.
        rsout = os.path.join(d, "p.out")
        env = dict(os.environ, HOME=d)
        run = subprocess.run(["rs274", "-g", ngc, rsout], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, cwd=d, env=env, timeout=60)
        out = run.stdout
        if os.path.exists(rsout):
            with open(rsout, encoding="latin-1") as f:
                out = f.read() + "\n" + out
    result = []
    for line in out.splitlines():
        m = re.search(r"(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\(([^)]*)\)", line)
        if m:
            result.append((m.group(1), [float(v) for v in m.group(2).split(",")]))
        if "ERROR" in line.upper() or "error" in line:
            result.append(("ERROR", line))
    return result


def main():
    op, v1, v2, v3 = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    hin, hout, src, dst = sys.argv[5:9]
    a = math.radians(v3)

    def point(x, y):
        if op == "translate":
            return x + v1, y + v2
        if op == "rotate":
            dx, dy = x - v1, y - v2
            return v1 + dx * math.cos(a) - dy * math.sin(a), v2 + dx * math.sin(a) + dy * math.cos(a)
        if op == "mirror":
            dx, dy = x - v1, y - v2
            c2, s2 = math.cos(2 * a), math.sin(2 * a)
            return v1 + dx * c2 + dy * s2, v2 + dx * s2 - dy * c2
        return v1 + (x - v1) * v3, v2 + (y - v2) * v3

    def z(v):
        return v + v3 if op == "translate" else v

    expected = []
    for kind, v in moves(hin, src):
        if kind == "ERROR":
            print("input: " + v)
            return
        if kind == "ARC_FEED":
            ex, ey = point(v[0], v[1])
            cx, cy = point(v[2], v[3])
            rot = -v[4] if op == "mirror" else v[4]
            expected.append((kind, [ex, ey, cx, cy, rot, z(v[5])]))
        else:
            x, y = point(v[0], v[1])
            expected.append((kind, [x, y, z(v[2])]))
    actual = [(k, v[:6] if k == "ARC_FEED" else v[:3]) for k, v in moves(hout, dst)]
    # The output starts from the transformed start: a first move to where the
    # tool already stands adds nothing.
    if len(expected) != len(actual):
        print("move count %d, expected %d" % (len(actual), len(expected)))
        for e, g in zip(expected, actual):
            print(e, g)
        return
    for i, (e, g) in enumerate(zip(expected, actual)):
        if e[0] != g[0] or any(abs(p - q) > 1e-4 for p, q in zip(e[1], g[1])):
            print("move %d: expected %s %s, got %s %s" % (i + 1, e[0], e[1], g[0], g[1]))
            return
    print("OK")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Checks that two lists of lines and arcs cover each other within a tolerance.

Usage: toolpath_coverage.py INPUT OUTPUT TOLERANCE

Each file has one element a line: "L x0 y0 x1 y1" or "A cx cy r sa fa ccw"
(angles in radians; ccw 1 when the arc runs counter-clockwise from sa to fa,
0 when it runs clockwise). Every element of each list is sampled densely and
every sample must lie within TOLERANCE of the other list. Exits 0 when both
hold, 1 (with the worst distances) when not.
"""
import math
import sys


def read(path):
    items = []
    with open(path) as f:
        for line in f:
            w = line.split()
            if not w:
                continue
            if w[0] == "L":
                items.append(("L", *map(float, w[1:5])))
            elif w[0] == "A":
                cx, cy, r, sa, fa = map(float, w[1:6])
                items.append(("A", cx, cy, r, sa, fa, w[6] == "1"))
    return items


def sweep(sa, fa, ccw):
    if ccw:
        s = (fa - sa) % (2 * math.pi)
    else:
        s = -((sa - fa) % (2 * math.pi))
    if s == 0:
        s = 2 * math.pi if ccw else -2 * math.pi
    return s


def samples(item, step):
    if item[0] == "L":
        _, x0, y0, x1, y1 = item
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / step))
        return [(x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n) for k in range(n + 1)]
    _, cx, cy, r, sa, fa, ccw = item
    s = sweep(sa, fa, ccw)
    n = max(1, int(abs(s) * r / step))
    return [(cx + r * math.cos(sa + s * k / n), cy + r * math.sin(sa + s * k / n)) for k in range(n + 1)]


def distance(p, item):
    x, y = p
    if item[0] == "L":
        _, x0, y0, x1, y1 = item
        dx, dy = x1 - x0, y1 - y0
        len2 = dx * dx + dy * dy
        t = 0 if len2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / len2))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy))
    _, cx, cy, r, sa, fa, ccw = item
    s = sweep(sa, fa, ccw)
    a = math.atan2(y - cy, x - cx)
    rel = (a - sa) % (2 * math.pi) if s > 0 else (sa - a) % (2 * math.pi)
    if rel <= abs(s):
        return abs(math.hypot(x - cx, y - cy) - r)
    ends = [(cx + r * math.cos(sa), cy + r * math.sin(sa)), (cx + r * math.cos(sa + s), cy + r * math.sin(sa + s))]
    return min(math.hypot(x - ex, y - ey) for ex, ey in ends)


def worst(a, b, tol):
    # A coarse grid over b's elements keeps the search near each sample.
    cell = max(tol * 4, 1e-6)
    grid = {}
    for i, item in enumerate(b):
        pts = samples(item, cell / 2)
        keys = {(math.floor(x / cell), math.floor(y / cell)) for x, y in pts}
        for k in keys:
            grid.setdefault(k, []).append(i)
    far = 0.0
    for item in a:
        for p in samples(item, tol / 4):
            kx, ky = math.floor(p[0] / cell), math.floor(p[1] / cell)
            best = math.inf
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    for i in grid.get((kx + dx, ky + dy), ()):
                        best = min(best, distance(p, b[i]))
            far = max(far, best)
    return far


def main():
    a, b, tol = read(sys.argv[1]), read(sys.argv[2]), float(sys.argv[3])
    if not a or not b:
        print("empty list")
        return 1
    there, back = worst(a, b, tol), worst(b, a, tol)
    if there > tol or back > tol:
        print(f"input to output {there:.6g}, output to input {back:.6g}, tolerance {tol}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

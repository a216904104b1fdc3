#!/usr/bin/env python3
"""Runs a generated program through LinuxCNC's rs274 and prints its moves.

Usage: rs274_moves.py HEADER PROGRAM

HEADER lines (";" separates them) go in front of the program, M2 after it.
Prints one line per move: "rapid x y z", "feed x y z" or
"arc x y z cx cy r0 r1 turns" (r0 and r1 the distances of the arc's start and
end from its centre, in the arc's plane; x y z the end point; turns rs274's
rotation: positive counter-clockwise, its size the number of turns begun), and "error TEXT"
for each error rs274 reports.
"""
import math
import os
import re
import subprocess
import sys
import tempfile

CALL = re.compile(r"(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|SELECT_PLANE)\(([^)]*)\)")


def main():
    header, program = sys.argv[1:3]
    body = open(program, "rb").read().decode("latin-1").replace("\r\n", "\n")
    with tempfile.TemporaryDirectory() as d:
        ngc = os.path.join(d, "p.ngc")
        with open(ngc, "w") as f:
            f.write(header.replace(";", "\n") + "\n" + body + "\nM2\n")
        out_path = os.path.join(d, "p.out")
        # rs274 maps its tool table through a file in $HOME, truncated by every
        # run: runs beside it (of any suite, any checkout) would crash it, so
        # each run gets a home of its own.
        run = subprocess.run(["rs274", "-g", ngc, out_path], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, cwd=d, env=dict(os.environ, HOME=d), timeout=120)
        text = open(out_path, encoding="latin-1").read() if os.path.exists(out_path) else ""
    # rs274 ends with a non-zero status on an error and says which on its output.
    if run.returncode != 0:
        print("error " + " | ".join(l.strip() for l in run.stdout.splitlines() if l.strip()))
    for line in run.stdout.splitlines():
        if "error" in line.lower():
            print("error " + line.strip())
    pos = [0.0, 0.0, 0.0]
    plane = "XY"
    for line in text.splitlines():
        m = CALL.search(line)
        if not m:
            continue
        kind, args = m.group(1), m.group(2)
        if kind == "SELECT_PLANE":
            plane = "XZ" if "XZ" in args else "YZ" if "YZ" in args else "XY"
            continue
        v = [float(a) for a in args.split(",")]
        if kind == "ARC_FEED":
            e1, e2, c1, c2, rot, axis = v[:6]
            if plane == "XZ":  # first axis Z, second X
                end = [e2, pos[1], e1]
                s1, s2 = pos[2], pos[0]
            else:
                end = [e1, e2, axis]
                s1, s2 = pos[0], pos[1]
            r0 = math.hypot(s1 - c1, s2 - c2)
            r1 = math.hypot(e1 - c1, e2 - c2)
            print("arc %.6f %.6f %.6f %.6f %.6f %.6f %.6f %d" % (end[0], end[1], end[2], c1, c2, r0, r1, rot))
        else:
            end = v[:3]
            print("%s %.6f %.6f %.6f" % ("rapid" if kind == "STRAIGHT_TRAVERSE" else "feed", end[0], end[1], end[2]))
        pos = end
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""An independent model of the NC utilities, used by the round-trip tests.

generate N FILE    writes a milling program of N lines (CR LF) with comments,
                   tabs, sub-programs, macro lines, jumps and blank lines.
UTILITY IN OUT     applies one utility the way the workbench should.
"""
import random
import re
import sys


def generate(n, path):
    rnd = random.Random(1234)
    lines = ["%", "O1000 (MAIN PROGRAM)", "(T1 = 10MM END MILL)"]
    num = 5
    used = [5]
    while len(lines) < n - 3:
        k = rnd.randrange(14)
        x, y = rnd.randrange(1, 9999) / 100.0, rnd.randrange(1, 9999) / 100.0
        if k == 0:
            lines.append("")
        elif k == 1:
            lines.append("N%d G00\tX%s Y%s (rapid to start)" % (num, fmt(x), fmt(y)))
        elif k == 2:
            lines.append("G01 X%s Y%s F%s." % (fmt(x), fmt(y), rnd.randrange(10, 500)))
        elif k == 3:
            lines.append("N%d G02 X%s Y%s I1.5 J0. F120." % (num, fmt(x), fmt(y)))
        elif k == 4:
            lines.append("#%d=[#%d+1.5]" % (rnd.randrange(1, 30), rnd.randrange(1, 30)))
        elif k == 5:
            lines.append("IF[#1GT%d]GOTO%d (LOOP BACK)" % (rnd.randrange(1, 9), rnd.choice(used)))
        elif k == 6:
            lines.append("T%d M06 (tool change)" % rnd.randrange(1, 20))
        elif k == 7:
            lines.append("M98 P2000\t(call sub)")
        elif k == 8:
            lines.append("/N%d M01" % num)
        elif k == 9:
            lines.append("g01 x%s y%s" % (fmt(x), fmt(y)))
        elif k == 10:
            lines.append("S%d M03" % rnd.randrange(100, 9000))
        elif k == 11:
            lines.append("N%d G01X%sY%s(TIGHT)" % (num, fmt(x), fmt(y)))
        elif k == 12:
            lines.append("\tGOTO%d" % rnd.choice(used))
        else:
            lines.append("X%s Y%s" % (fmt(x), fmt(y)))
        if lines[-1].startswith(("N", "/N")):
            used.append(num)
        num += 5
    lines += ["M30", "O2000 (SUB)", "G91 G01 X1. Y1.", "M99", "%"]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))


def fmt(v):
    s = ("%.4f" % v).rstrip("0")
    return s[1:] if s.startswith("0.") else s


def comments(line):
    """(code, [(start, end)]) with comments from '(' to ')' or the line end."""
    spans, i = [], 0
    while i < len(line):
        if line[i] == "(":
            e = line.find(")", i + 1)
            e = len(line) if e < 0 else e + 1
            spans.append((i, e))
            i = e
        else:
            i += 1
    return spans


def outside(line, f):
    out, last = [], 0
    for s, e in comments(line):
        out.append(f(line[last:s]))
        out.append(line[s:e])
        last = e
    out.append(f(line[last:]))
    return "".join(out)


def resequence(lines):
    skip = "<(%=$#OE\\^@:"
    seqset = "N/"
    num, new = 10, {}
    out = []
    for b in lines:
        if not b:
            out.append(b)
            continue
        old, slash, letter, oldnum = 0, False, "N", None
        if b[0] in seqset:
            if b[0] == "/":
                slash = True
                if len(b) > 1 and b[1] in seqset:
                    letter, old = b[1], 2
                else:
                    old = 1
            else:
                letter, old = b[0], 1
            start = old
            while old < len(b) and b[old].isdigit():
                old += 1
            oldnum = int(b[start:old]) if old > start else None
        elif b[0] in skip:
            out.append(b)
            continue
        digits = str(num)
        if len(digits) > 4:
            num = 10
            digits = "10"
        if oldnum is not None and oldnum not in new:
            new[oldnum] = num
        out.append(("/" if slash else "") + letter + digits + b[old:])
        num += 10
    res = []
    for b in out:
        def jump(code):
            return re.sub(r"GOTO( *)(\d+)(?![\d.])",
                          lambda m: "GOTO" + m.group(1) + str(new.get(int(m.group(2)), m.group(2))), code, count=1)
        # only the first GOTO outside comments
        done = [False]

        def once(code):
            if done[0] or "GOTO" not in code:
                return code
            done[0] = True
            return jump(code)
        res.append(outside(b, once))
    return res


def main():
    if sys.argv[1] == "generate":
        generate(int(sys.argv[2]), sys.argv[3])
        return
    util, src, dst = sys.argv[1:4]
    text = open(src, "rb").read().decode("latin-1")
    lines = text.split("\r\n")[:-1]
    if util == "resequence":
        lines = resequence(lines)
    elif util == "remove_spaces":
        lines = [outside(l, lambda c: c.replace(" ", "").replace("\t", "")) for l in lines]
    elif util == "add_spaces":
        def add(l):
            spans = comments(l)
            out = []
            for i, ch in enumerate(l):
                inside = any(s <= i < e for s, e in spans)
                if not inside and i > 0 and "A" <= ch <= "Z" and not l[i - 1].isalpha():
                    out.append(" ")
                out.append(ch)
            return "".join(out)
        lines = [add(l) for l in lines]
    elif util == "uppercase":
        lines = [re.sub("[a-z]", lambda m: m.group(0).upper(), l) for l in lines]
    elif util == "cleanup_comments_blanks":
        lines = [outside(l, lambda c: c) for l in lines]
        lines = ["".join(l[last:s] for last, s in zip([0] + [e for _, e in comments(l)],
                                                       [s for s, _ in comments(l)] + [len(l)])) for l in lines]
        lines = [l for l in lines[:-1] if l != ""] + lines[-1:]
    elif util == "line_end":
        lines = [l + ";" if l else l for l in lines]
    elif util == "swap_xy":
        lines = [l.translate(str.maketrans("XY", "YX")) for l in lines]
    elif util == "add_x":
        def addx(code):
            return re.sub(r"(?<![A-Za-z])X([-+.\d]*)", lambda m: "X" + fmt(float(m.group(1) or 0) + 1.0), code)
        lines = [outside(l, addx) if l else l for l in lines]
    else:
        raise SystemExit("unknown utility " + util)
    with open(dst, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))


if __name__ == "__main__":
    main()

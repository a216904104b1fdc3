#!/usr/bin/env python3
"""An independent model of a subset of the B-macro language, for the tests.

bmacro_model.py generate N FILE   writes a macro program of N blocks of
                                  assignments, WHILE loops, IF/GOTO jumps and
                                  motion lines with bracketed expressions.
bmacro_model.py run FILE OUT      runs it (4 decimals) and writes the output
                                  lines (CR LF).
"""
import math
import random
import re
import sys


def generate(n, path):
    rnd = random.Random(99)
    lines = ["#1=0", "#2=1.5", "#3=10"]
    label = 100
    for b in range(n):
        k = rnd.randrange(5)
        if k == 0:
            lines += ["#%d=[#1*%d+#2]" % (4 + b % 5, rnd.randrange(1, 9)), "G01 X#%d Y[#2/2]" % (4 + b % 5)]
        elif k == 1:
            lines += ["#1=0", "WHILE[#1LT%d]DO1" % rnd.randrange(1, 5), "G01 X[#1*#2] Z-[#1+1]", "#1=#1+1", "END1"]
        elif k == 2:
            lines += ["IF[#3GT%d]GOTO%d" % (rnd.randrange(5, 15), label), "G00 X[#3-1]", "N%d G01 Y[SIN[30]*#3]" % label]
            label += 10
        elif k == 3:
            lines += ["#3=[#3+%d]" % rnd.randrange(-3, 4), "G02 X[ROUND[#3*1.5]] Y0 R[ABS[#3]+1]"]
        else:
            lines += ["G01 X[FIX[#2*3.7]] Y[FUP[#2*1.1]] F100. (CUT)"]
    lines.append("M30")
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode())


def fmt(v):
    s = "%.4f" % v
    return "0.0000" if s == "-0.0000" else s


def evaluate(expr):
    e = expr.replace("[", "(").replace("]", ")")
    e = re.sub(r"ROUND\(", "rnd(", e)
    e = e.replace("SIN(", "sin(").replace("ABS(", "abs(").replace("FIX(", "fix(").replace("FUP(", "fup(")

    def rnd(x):
        return float(round(x))  # Python rounds halves to even

    def fup(x):
        return x if x == int(x) else float(int(x) + (1 if x > 0 else -1))
    env = {"rnd": rnd, "sin": lambda d: math.sin(math.radians(d)), "abs": abs, "fix": lambda x: float(int(x)),
           "fup": fup}
    return float(eval(e, {"__builtins__": {}}, env))


def run(src, dst):
    prog = [l for l in open(src, "rb").read().decode().split("\r\n")[:-1]]
    v = {}
    out = []

    def subst(s):
        return re.sub(r"#(\d+)", lambda m: fmt(v[int(m.group(1))]), s)

    def brackets(s):
        while "[" in s:
            i = s.index("[")
            d = 0
            for j in range(i, len(s)):
                d += s[j] == "["
                d -= s[j] == "]"
                if d == 0:
                    break
            s = s[:i] + fmt(evaluate(s[i:j + 1])) + s[j + 1:]
        return s

    def strip(l):
        comment = ""
        m = re.search(r"\(.*?\)", l)
        if m:
            comment = m.group(0)
            l = l[:m.start()] + l[m.end():]
        l = l.replace(" ", "")
        l = re.sub(r"^N[-+.\d]*", "", l)
        return l, comment

    def cond(s):
        c = s[s.index("[") + 1:s.index("]")]
        for op in ("EQ", "NE", "GT", "LT", "GE", "LE"):
            if op in c:
                a, b = c.split(op)
                a = float(brackets(subst("[" + a + "]")))
                b = float(brackets(subst("[" + b + "]")))
                return {"EQ": abs(a - b) < 5e-5, "NE": abs(a - b) >= 5e-5, "GT": a > b, "LT": a < b,
                        "GE": a >= b, "LE": a <= b}[op], s[s.index("]") + 1:]

    i = 0
    while i < len(prog):
        s, comment = strip(prog[i])
        if s.startswith("IF"):
            ok, rest = cond(s)
            if ok:
                n = int(rest[4:])
                i = next(k for k, l in enumerate(prog) if re.match(r"^N0*%d(?!\d)" % n, l.replace(" ", "")))
                continue
        elif s.startswith("WHILE"):
            ok, _ = cond(s)
            if not ok:
                n = s[s.index("DO") + 2:]
                i = next(k for k in range(i + 1, len(prog)) if strip(prog[k])[0] == "END" + n) + 1
                continue
        elif s.startswith("END"):
            n = s[3:]
            i = next(k for k in range(i - 1, -1, -1) if strip(prog[k])[0].endswith("DO" + n))
            continue
        elif "=" in s:
            left, right = s[1:].split("=", 1)
            v[int(round(evaluate(subst(left))))] = evaluate(subst(right))
        else:
            s = brackets(subst(s)) + comment
            if s:
                out.append(s)
            if "M30" in s:
                break
        i += 1
    with open(dst, "wb") as f:
        f.write(("\r\n".join(out) + "\r\n").encode())


if __name__ == "__main__":
    if sys.argv[1] == "generate":
        generate(int(sys.argv[2]), sys.argv[3])
    else:
        run(sys.argv[2], sys.argv[3])

# Compares the moves our interpreter recorded in its motion file with the
# canonical machining calls of LinuxCNC's rs274 for the same program.
#   rs274_compare.py program.nc motion.mot rs274-output.txt [lathe]
# Prints "OK <n> moves" or the first differences; exit status 1 on a difference.
import math, os, re, struct, subprocess, sys, tempfile

TOL = 1e-4   # rs274 prints four decimals

def ours(path, lathe=False):
    data = open(path, 'rb').read()
    assert len(data) % 187 == 0, 'motion file size %d' % len(data)
    out = []
    for i in range(0, len(data), 187):
        f = struct.unpack('<B2xhhhB12d81x', data[i:i + 187])
        kind, c1, c2, r, e1, e2, e3, cyc, s1, s2, s3 = f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13], f[14]
        # A lathe's records hold Z, X, Y; a mill's X, Y, Z.
        end, start = ((e2, e3, e1), (s2, s3, s1)) if lathe else ((e1, e2, e3), (s1, s2, s3))
        if kind == 0: out.append(('rapid', end, None, 0, start))
        elif kind == 1: out.append(('feed', end, None, 0, start))
        elif kind in (2, 3): out.append(('arc', end, (c1, c2), -1 if kind == 2 else 1, start))
        elif kind == 4: out.append(('hole', end, None, 0, start))
    return out

CALL = re.compile(r'^\s*\d+\s+N\S*\s+(\w+)\((.*)\)\s*$')
PLANES = {'CANON_PLANE_XY': 0, 'CANON_PLANE_XZ': 1, 'CANON_PLANE_YZ': 2}

def theirs(path):
    out, plane, cycle, pos = [], 0, None, (0.0, 0.0, 0.0)
    planes = []
    for line in open(path):
        m = CALL.match(line)
        if not m: continue
        name, args = m.group(1), m.group(2)
        if name == 'SELECT_PLANE': plane = PLANES[args.strip()]; continue
        if name == 'SET_MOTION_CONTROL_MODE':
            if 'CANON_EXACT_PATH' in args: cycle = []
            elif cycle is not None:
                # One hole per place drilled: its deepest feed (pecks collapse).
                for h in cycle: out.append(('hole', h, None, 0, None)); planes.append(plane)
                cycle = None
            continue
        if name not in ('STRAIGHT_TRAVERSE', 'STRAIGHT_FEED', 'ARC_FEED'): continue
        v = [float(a) for a in args.split(',')]
        if name == 'ARC_FEED':
            e1, e2, c1, c2, rot, axis = v[:6]
            if plane == 0: end = (e1, e2, axis)
            elif plane == 1: end = (e2, axis, e1)
            else: end = (axis, e1, e2)
            out.append(('arc', end, (c1, c2), 1 if rot > 0 else -1, pos)); planes.append(plane)
            pos = end
            continue
        end = tuple(v[:3])
        if cycle is not None:
            if name == 'STRAIGHT_FEED':
                if cycle and abs(cycle[-1][0] - end[0]) < TOL and abs(cycle[-1][1] - end[1]) < TOL:
                    if end[2] < cycle[-1][2]: cycle[-1] = end
                else:
                    cycle.append(end)
        else:
            out.append(('rapid' if name == 'STRAIGHT_TRAVERSE' else 'feed', end, None, 0, pos)); planes.append(plane)
        pos = end
    return out, planes

def plane_coords(p, plane):
    x, y, z = p
    return [(x, y, z), (z, x, y), (y, z, x)][plane]

def length(kind, start, end, centre, rot, plane):
    if kind == 'feed': return math.dist(start, end)
    if kind != 'arc': return 0.0
    s, e = plane_coords(start, plane), plane_coords(end, plane)
    r = math.hypot(s[0] - centre[0], s[1] - centre[1])
    a0 = math.atan2(s[1] - centre[1], s[0] - centre[0])
    a1 = math.atan2(e[1] - centre[1], e[0] - centre[0])
    sweep = (a1 - a0) if rot > 0 else (a0 - a1)
    while sweep <= 1e-9: sweep += 2 * math.pi
    return math.hypot(sweep * r, e[2] - s[2])

def main():
    program, motion, rsout = sys.argv[1:4]
    lathe = len(sys.argv) > 4 and sys.argv[4] == 'lathe'
    # rs274 maps its tool table through a file in $HOME, truncated by every
    # run: a run beside it (of any suite, any checkout) would crash it, so
    # each run gets a home of its own.
    with tempfile.TemporaryDirectory() as home:
        subprocess.run(['rs274', '-g', program, rsout], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=home), timeout=60)
    a = ours(motion, lathe)
    b, planes = theirs(rsout)
    problems = []
    if len(a) != len(b):
        problems.append('%d moves here, %d from rs274' % (len(a), len(b)))
    la = lb = 0.0
    prev = (0.0, 0.0, 0.0)
    for i, (x, y) in enumerate(zip(a, b)):
        if x[0] != y[0]:
            problems.append('move %d: %s here, %s from rs274' % (i + 1, x[0], y[0])); continue
        if any(abs(p - q) > TOL for p, q in zip(x[1], y[1])):
            problems.append('move %d (%s): end %s here, %s from rs274' % (i + 1, x[0], x[1], y[1]))
        if x[0] == 'arc':
            if any(abs(p - q) > TOL for p, q in zip(x[2], y[2])):
                problems.append('move %d: centre %s here, %s from rs274' % (i + 1, x[2], y[2]))
            if x[3] != y[3]:
                problems.append('move %d: direction %d here, %d from rs274' % (i + 1, x[3], y[3]))
        la += length(x[0], x[4], x[1], x[2], x[3], planes[i])
        lb += length(y[0], y[4], y[1], y[2], y[3], planes[i])
    if abs(la - lb) > TOL * max(1, len(a)):
        problems.append('path length %.6f here, %.6f from rs274' % (la, lb))
    if problems:
        print('\n'.join(problems[:20]))
        return 1
    print('OK %d moves, path length %.6f' % (len(a), la))
    return 0

sys.exit(main())

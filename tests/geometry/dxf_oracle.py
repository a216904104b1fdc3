"""Fixtures and their expected geometry, both from ezdxf.

generate DIR TOL: writes NAME.dxf and NAME.expect for every fixture into DIR.
An .expect file holds one primitive a line, in the drawing's world plane:
  L x1 y1 x2 y2            a line
  A cx cy r start end      a counter-clockwise arc, degrees
  P x y                    a point
  C n                      a curve, followed by n lines "x y" of a dense
                           polyline along it (splines, ellipses)
readback FILE: prints the primitives of a DXF file the same way (for files
the workshop writes).
"""
import math
import sys

import ezdxf
from ezdxf.math import Vec3


def angle(c, p):
    return math.degrees(math.atan2(p.y - c.y, p.x - c.x))


def arc_prims(e, out):
    ocs = e.ocs()
    c = ocs.to_wcs(e.dxf.center)
    r = e.dxf.radius
    if e.dxftype() == 'CIRCLE':
        out.append('A %.12g %.12g %.12g 0 360' % (c.x, c.y, r))
        return
    s, f = e.start_point, e.end_point
    if e.dxf.extrusion.z < 0:
        s, f = f, s
    out.append('A %.12g %.12g %.12g %.12g %.12g' % (c.x, c.y, r, angle(c, s), angle(c, f)))


def curve(points, out):
    pts = list(points)
    out.append('C %d' % len(pts))
    for p in pts:
        out.append('%.12g %.12g' % (p.x, p.y))


def prims(e, out, dense):
    t = e.dxftype()
    if t == 'LINE':
        out.append('L %.12g %.12g %.12g %.12g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
    elif t == 'POINT':
        out.append('P %.12g %.12g' % (e.dxf.location.x, e.dxf.location.y))
    elif t in ('ARC', 'CIRCLE'):
        arc_prims(e, out)
    elif t in ('LWPOLYLINE', 'POLYLINE', 'INSERT'):
        for v in e.virtual_entities():
            prims(v, out, dense)
    elif t == 'ELLIPSE':
        curve(e.construction_tool().vertices(
            [e.dxf.start_param + (e.dxf.end_param - e.dxf.start_param) * k / 20000 for k in range(20001)]
            if e.dxf.end_param > e.dxf.start_param else
            [e.dxf.start_param + (e.dxf.end_param + 2 * math.pi - e.dxf.start_param) * k / 20000 for k in range(20001)]),
            out)
    elif t == 'SPLINE':
        # Control points as given; from fit points the curve CAD programs
        # draw through them (end tangents used when given, else estimated).
        curve(e.construction_tool().flattening(dense), out)


def write(doc, name, folder, dense):
    doc.saveas('%s/%s.dxf' % (folder, name))
    out = []
    for e in ezdxf.readfile('%s/%s.dxf' % (folder, name)).modelspace():
        prims(e, out, dense)
    with open('%s/%s.expect' % (folder, name), 'w') as f:
        f.write('\n'.join(out) + '\n')


def fixtures(folder, tol):
    dense = tol * 1e-3
    for version in ('R12', 'R2000'):
        doc = ezdxf.new(version)
        for name in ('CUT', 'DRILL', 'NOTES'):
            doc.layers.add(name)
        msp = doc.modelspace()
        msp.add_line((0, 0), (10, 5), dxfattribs={'layer': 'CUT', 'color': 1})
        msp.add_line((-3.25, 1e-3), (7, -8))
        msp.add_circle((1, 1), 2, dxfattribs={'layer': 'DRILL'})
        msp.add_arc((5, 5), 1.5, 30, 300)
        msp.add_arc((3, 0), 1, 0, 90, dxfattribs={'extrusion': (0, 0, -1)})
        msp.add_point((4, -4))
        if version == 'R12':
            msp.add_polyline2d([(0, 0, 0), (4, 0, 0.5), (4, 3, -1), (0, 3, 0)], format='xyb', close=True)
        else:
            lw = msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, 0), (4, 3, 0, 0, -1), (0, 3)], format='xyseb')
            lw.closed = True
            lw.dxf.flags = 129  # closed and line-type generation, as CAD writes it
            below = msp.add_lwpolyline([(1, 1), (2, 1, 0, 0, 1), (3, 2)], format='xyseb',
                                       dxfattribs={'extrusion': (0, 0, -1), 'elevation': 2, 'layer': 'NOTES', 'color': 3})
            below.closed = True
        write(doc, 'basic_' + version, folder, dense)

        doc = ezdxf.new(version)
        inner = doc.blocks.new('INNER-PART-WITH-A-LONG-NAME', base_point=(1, 0))
        inner.add_line((1, 0), (2, 1))
        inner.add_arc((1, 1), 0.5, 0, 180)
        middle = doc.blocks.new('MIDDLE', base_point=(0, 0))
        middle.add_blockref('INNER-PART-WITH-A-LONG-NAME', (3, 0), dxfattribs={'rotation': 30, 'xscale': 2, 'yscale': 2})
        middle.add_circle((0, 0), 0.25)
        outer = doc.blocks.new('OUTER', base_point=(-1, -1))
        outer.add_blockref('MIDDLE', (0, 0), dxfattribs={'rotation': -45})
        outer.add_blockref('MIDDLE', (5, 5), dxfattribs={'xscale': 0.5, 'yscale': 0.5})
        msp = doc.modelspace()
        msp.add_blockref('OUTER', (10, 10), dxfattribs={'rotation': 90, 'xscale': 1.5, 'yscale': 1.5})
        msp.add_blockref('INNER-PART-WITH-A-LONG-NAME', (0, 0), dxfattribs={'xscale': 3, 'yscale': 1})
        write(doc, 'nested_' + version, folder, dense)

    doc = ezdxf.new('R2000')
    msp = doc.modelspace()
    msp.add_open_spline([(0, 0), (1, 3), (4, 4), (6, 1), (8, 2), (9, 0)], degree=3)
    msp.add_rational_spline([(0, 0, 0), (2, 4, 0), (5, 0, 0)], [1, 3, 1], degree=2)
    msp.add_spline(fit_points=[(0, -2), (2, -1), (3, -3), (5, -2), (7, -4)])
    # A curve 40 long and 10 high through five fit points, without and with
    # end tangents (codes 12 and 13).
    wave = [(0, 10), (10, 18), (20, 12), (30, 20), (40, 10)]
    msp.add_spline(fit_points=wave)
    with_tangents = msp.add_spline(fit_points=[(x, y + 20) for x, y in wave])
    with_tangents.dxf.start_tangent = (1, -1, 0)
    with_tangents.dxf.end_tangent = (0, -1, 0)
    msp.add_ellipse((0, 0), major_axis=(4, 1), ratio=0.5)
    msp.add_ellipse((10, 0), major_axis=(0, 3), ratio=0.25, start_param=0.5, end_param=4)
    write(doc, 'curves_R2000', folder, dense)


def readback(path):
    out = []
    for e in ezdxf.readfile(path).modelspace():
        prims(e, out, 1e-6)
    print('\n'.join(out))


if __name__ == '__main__':
    if sys.argv[1] == 'generate':
        fixtures(sys.argv[2], float(sys.argv[3]))
    else:
        readback(sys.argv[2])

(Arcs in the ZX and YZ planes and a helix, millimetres)
G21 G90 G17
G0 X10. Y0 Z0
G18 G2 X20. Z0 I5. K0 F200.
G3 X10. Z0 I-5. K0
G19 G3 Y10. Z0 J5. K0
G2 Y0 Z0 J-5. K0
G17 G3 X0 Y10. Z-2. I-10. J0
G0 Z5.
M2

(Arcs in the XY plane by their centre words)
G20 G17 G90
G0 X1. Y0 Z0
G1 Z-0.1 F10.
G3 X0 Y1. I-1. J0
G3 X-1. Y0 I0 J-1.
G2 X0 Y-1. I1. J0
G3 X1. Y0 I0 J1.
G2 X1. Y0 I-1. J0
G1 X2. Y0
G3 X2.5 Y0.5 I0 J0.5
G0 Z1.
M2

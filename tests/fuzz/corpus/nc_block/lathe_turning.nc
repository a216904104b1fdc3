(A turning profile on a lathe: radius values in the ZX plane, arcs both ways)
G20 G18 G90
G0 X0.5 Z0.1
G1 Z-0.5 F10.
G2 X0.75 Z-0.75 I0.25 K0
G1 X1.
G3 X1. Z-1.25 I0 K-0.25
G1 Z-1.5
G91 G1 X0.25 Z-0.25
G90 G0 X1.5
Z0.1
M2

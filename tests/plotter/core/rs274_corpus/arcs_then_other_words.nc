(Blocks after an arc without axis, centre or radius words move nothing)
G20 G17 G90
G0 X1. Y0 Z0
G1 Z-0.1 F10.
G3 X0 Y1. I-1. J0
F20.
G2 X1. Y0 I0 J-1.
S500 M3
G0 Z1.
G3 X2. Y1. I1. J0
M2

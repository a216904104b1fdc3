(Straight moves in absolute and incremental mode, inch)
G20 G17 G90
G0 X1. Y0.5 Z0.1
G1 Z-0.125 F12.
G1 X3.25 Y0.5
Y2.75 (a comment with X9 inside)
X1. Y2.75 (TAKE Z) (second comment Y7)
G91 X0.5 Y-0.25
X-0.5 Y-2.
G90 G0 Z1.
X0 Y0
M2

(Drilling cycles with R planes, repeats, pecks and a dwell)
G20 G17 G90
G0 X0 Y0 Z1.
G98 G81 X1. Y1. Z-0.5 R0.1 F5.
X2.
G99 G81 X3. Y1. Z-0.25 R0.05
G80
G0 Z0
G91 G99 G81 X0.5 Z-0.6 R0 L3
G80 G90
G0 Z1.
G98 G83 X1. Y3. Z-1. R0.1 Q0.25 F4.
G80
G4 P1.5
T2 M6
G0 X0 Y0
M2

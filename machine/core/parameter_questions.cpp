#include "machine/core/plotter_setup.h"

namespace nv {

namespace {

// The question of each parameter, parameter 1 first; "" for the parameters
// the questionnaire builds a text for or never asks.
const char* const kIntQuestions[150] = {
    "Machine type 1 = Mill,2 = Lathe,3 = Punch,4 = Edm,5 = Flame",  // 1
    "-G- code for Rapid motion",  // 2
    "-G- Code for Alternate Rapid Motion",  // 3
    "-G- Code for Linear interpolation",  // 4
    "Alternate -G- Code for Linear interpolation",  // 5
    "-G- code for Clockwise circular interpolation ",  // 6
    "Alternate Clockwise circular interpolation code",  // 7
    "-G- code for Counter Clockwise circular interpolation ",  // 8
    "Alternate Counter Clockwise circular interpolation code",  // 9
    "Absoulte Circle center method",  // 10
    "Incremental Circle center method",  // 11
    "Does Circular interpolation exist N=0,Y=1",  // 12
    "-G- Code for dwell in seconds",  // 13
    "-G- Code for dwell in revolutions",  // 14
    "-G- Code for Absolute mode",  // 15
    "-G- Code for Incremental mode",  // 16
    "Default mode",  // 17
    "-G- Code for Inch mode",  // 18
    "-G- Code for Metric mode",  // 19
    "Default mode",  // 20
    "-G- Code for the XY Plane",  // 21
    "-G- Code for the ZX Plane",  // 22
    "-G- Code for the YZ Plane",  // 23
    "Default mode",  // 24
    "-G- Code for GOHOME",  // 25
    "-G- Code for direct RPM mode",  // 26
    "-G- Code for CSS mode",  // 27
    "-G- Code for Long Hand Threading",  // 28
    "-G- Code for Lathe Threading canned cycle",  // 29
    "-G- Code for Lathe Rough Turning canned cycle",  // 30
    "-G- Code for Lathe Drilling canned cycle",  // 31
    "-G- Code to cancel Drilling cycles",  // 32
    "-G- Code for Drill cycle",  // 33
    "-G- Code for Drill cycle 2 ",  // 34
    "-G- Code for Drill DEEP cycle",  // 35
    "-G- Code for Tapping cycle",  // 36
    "-G- Code for Boring cycle",  // 37
    "-G- Code for Ream cycle",  // 38
    "-G- Code for Fine Bore cycle",  // 39
    "-G- Code for Retract to clearance plane only",  // 40
    "-G- Code for Full retract in cycles",  // 41
    "-G- Code to set Maximum RPM",  // 42
    "-M- Code for program STOP",  // 43
    "-M- Code for program Optional STOP",  // 44
    "-M- Code for END of program ",  // 45
    "-M- Code for program REWIND",  // 46
    "-M- Code for MIST coolant ON",  // 47
    "-M- Code for FLOOD coolant ON",  // 48
    "-M- Code for coolant OFF",  // 49
    "-M- Code for CW Spindle ON ",  // 50
    "-M- Code for CCW Spindle ON ",  // 51
    "-M- Code for Spindle OFF ",  // 52
    "-M- Code for CSS inhibit ON",  // 53
    "-M- Code for CSS inhibit OFF",  // 54
    "-M- Code for Tool Change ",  // 55
    "-M- Code for reposition",  // 56
    "-M- Code for Inhibit punching",  // 57
    "-G- Code for Inches per minute mode",  // 58
    "-G- Code for Inches per Revolution mode",  // 59
    "Default mode",  // 60
    "X,Y,Z,I,J,K, and R Format ",  // 61
    "Digits Left of the decimal point",  // 62
    "Digits Right of the decimal point",  // 63
    "Digits Left of the decimal point",  // 64
    "Digits Right of the decimal point",  // 65
    "Feedrate format for IPM mode",  // 66
    "Feedrate format for IPR mode",  // 67
    "Digits Left of the decimal in IPM mode",  // 68
    "Digits Right of the decimal in IPM mode",  // 69
    "Digits Left of the decimal in IPR mode",  // 70
    "Digits Right of the decimal in IPR mode",  // 71
    "",  // 72
    "",  // 73
    "Format for the -N- register",  // 74
    "Format for the -G- & -M- registers",  // 75
    "Format for the -S- register",  // 76
    "Format for the -T- register",  // 77
    "Number of degrees allowed in a single circular block",  // 78
    "Number of Spindle speed ranges ( Max = 6 )",  // 79
    "",  // 80
    "",  // 81
    "",  // 82
    "",  // 83
    "",  // 84
    "",  // 85
    "Starting Sequence number",  // 86
    "Sequence number increment",  // 87
    "Total digits in the Sequence Number",  // 88
    "-G- Code for Cutter Diameter compensation Left",  // 89
    "-G- Code for Cutter Diameter compensation Right",  // 90
    "-G- Code for Cutter Diameter compensation Cancel",  // 91
    "-G- Code for Tool length compensation",  // 92
    "Modal Circular",  // 93
    "Modal I,J,K",  // 94
    "-G- code for position preset",  // 95
    "Default Speed Range ",  // 96
    "Preset affect on axes position",  // 97
    "",  // 98
    "Cincinnati cycles 0 = Yes, 1 = No",  // 99
    "Modal Feed Rate Option",  // 100
    "Output a G39 I J cutter comp Vector 0 = Yes, 1 = No",  // 101
    "Output sequence numbers on \"T\" blocks only, 0=Yes,1=No",  // 102
    "Output sequence numbers on \"M06\" blocks only, 0=Yes,1=No",  // 103
    "Does Helical interpolation exist N=1,Y=0",  // 104
    "Allow Mixed decimal / trailing format 0=Y,1=N",  // 105
    "Number of digits in the tool code",  // 106
    "Format for rotary axis ",  // 107
    "Digits left for rotary axis ",  // 108
    "Digits Right for rotary axis ",  // 109
    "Output rotary axis before axis motion, 0=Y,1=N",  // 110
    "Maximum tool number (including offset number)",  // 111
    "-G- Code for Inverse time mode",  // 112
    "Feedrate format for Inverse time mode",  // 113
    "Digits Left of the decimal in INV mode",  // 114
    "Digits Right of the decimal in INV mode",  // 115
    "Output spaces between registers, 0 = Yes, 1 = no",  // 116
    "Alternate -G- Code for GOHOME",  // 117
    "",  // 118
    "Decimal format for a zero value",  // 119
    "Must rapid moves be in IPM mode 0 = Yes, 1 = No",  // 120
    "Strip leading zeros, 0=Y,1=N",  // 121
    "Synchronize sequence numbers with tool numbers, 0=Yes,1=No",  // 122
    "Format for dwell time",  // 123
    "Output sequence numbers, 0=Yes,1=No",  // 124
    "Default spindle number",  // 125
    "Custom Post Option",  // 126
    "\"INS/\" updates current position 0=yes,1=no",  // 127
    "End tape blocks with a \"$\":  0=yes,1=no",  // 128
    "Output X,Y in first Drilling Block 0=Yes,1=No",  // 129
    "-G- Code for Single Punch Hit",  // 130
    "Punch Has Indexable Tools 0 = No, 1 = Yes",  // 131
    "Analyze -Z- Axis During Rapid motion 0=NO, 1=YES",  // 132
    "\"INS/\" Supresses redundant X/Y/Z 0=yes,1=no",  // 133
    "",  // 134
    "",  // 135
    "-M- Code for Chuck Close",  // 136
    "-M- Code for Chuck Open",  // 137
    "-G- Code for Lathe Finishing canned cycle",  // 138
    "-G- Code for Lathe Rough Facing canned cycle",  // 139
    "-G- Code To Store Fixture Offsets",  // 140
    "",  // 141
    "Lathe Roughing Type II Available 0=Yes,1=No",  // 142
    "",  // 143
    "-G- Code for Lathe Stock Removal canned cycle",  // 144
    "-G- Code for Lathe Face Grooving canned cycle",  // 145
    "-G- Code for Lathe OD/ID Grooving canned cycle",  // 146
    "Roughing canned cycle Type",  // 147
    "Default -Z- Depth Calculation",  // 148
    "",  // 149
    "",  // 150
};
const char* const kRealQuestions[75] = {
    "         Scale factor for the -X- axis",  // 1
    "         Scale factor for the -Y- Axis",  // 2
    "         Scale factor for the -Z- Axis",  // 3
    "   Scale factor for circle center in -X-",  // 4
    "Time in seconds required for tool change",  // 5
    "Time in seconds required for Speed change",  // 6
    "Cost per hour to run this machine",  // 7
    "Deviation Factor for machining cost",  // 8
    "Deviation Factor for Cycle time calculation",  // 9
    "Maximum number in the -X- axis",  // 10
    "Minimum number in the -X- axis",  // 11
    "Maximum number in the -Y- axis",  // 12
    "Minimum number in the -Y- axis",  // 13
    "Maximum number in the -Z- axis",  // 14
    "Minimum number in the -Z- axis",  // 15
    "Rapid feedrate in the -X- Axis",  // 16
    "Rapid feedrate in the -Y- Axis",  // 17
    "Rapid feedrate in the -Z- Axis",  // 18
    "Home position in the -X- axis",  // 19
    "Home position in the -Y- axis",  // 20
    "Home position in the -Z- axis",  // 21
    "",  // 22
    "",  // 23
    "",  // 24
    "",  // 25
    "",  // 26
    "",  // 27
    "",  // 28
    "",  // 29
    "",  // 30
    "",  // 31
    "",  // 32
    "",  // 33
    "Center of rotary table in -X-",  // 34
    "Center of rotary table in -Y-",  // 35
    "Maximum Punch strokes per minute",  // 36
    "Tolerance to check circular blocks",  // 37
    "Scale factor for the Incremental -X- axis",  // 38
    "Scale factor for the Incremental -Y- axis",  // 39
    "Scale factor for the Incremental -Z- axis",  // 40
    "   Scale factor for circle center in -Y-",  // 41
    "   Scale factor for circle center in -Z-",  // 42
    "  Output Scale factor for the -X- axis",  // 43
    "  Output Scale factor for the -Y- axis",  // 44
    "  Output Scale factor for the -Z- axis",  // 45
    "Output Scale factor circle center in -X- ",  // 46
    "Output Scale factor circle center in -Y- ",  // 47
    "Output Scale factor circle center in -Z- ",  // 48
    "Rapid feed rate in IPM ",  // 49
    "Distance between spindles",  // 50
    "         Scale factor for the Feed",  // 51
    "Rapid feedrate in -Z- For Drilling",  // 52
    "Default -Z- Rapid Plane in cycles",  // 53
    "",  // 54
    "",  // 55
    "",  // 56
    "Machine Acceleration (g)",  // 57
    "         Scale factor for Depth Increment",  // 58
    "",  // 59
    "",  // 60
    "",  // 61
    "",  // 62
    "",  // 63
    "",  // 64
    "",  // 65
    "",  // 66
    "",  // 67
    "",  // 68
    "",  // 69
    "",  // 70
    "",  // 71
    "",  // 72
    "",  // 73
    "",  // 74
    "",  // 75
};
const char* const kStringQuestions[75] = {
    "      Alpha character for the -X- Axis",  // 1
    "      Alpha character for the -Y- Axis",  // 2
    "      Alpha character for the -Z- Axis",  // 3
    "Alpha character for circle center in -X- ",  // 4
    "Alpha character for circle center in -Y- ",  // 5
    "Alpha character for circle center in -Z- ",  // 6
    "Incremental character for the -X- Axis",  // 7
    "Incremental character for the -Y- Axis",  // 8
    "Incremental character for the -Z- Axis",  // 9
    "Alpha character for the circular radius value",  // 10
    "Alpha character for the rapid plane",  // 11
    "Alpha character for Speed codes",  // 12
    "Alpha Character for Feed codes",  // 13
    "Alpha Character for Tool  codes",  // 14
    "Alpha character for Depth increment in cycles",  // 15
    "Alpha character for Dwell time in cycles",  // 16
    "Alpha string for rapid motion",  // 17
    "Alpha character for CSS Radius value",  // 18
    "Alpha character for thread lead in the -X- Axis",  // 19
    "Alpha character for thread lead in the -Z- Axis",  // 20
    "Alpha character for cutter diameter compensation",  // 21
    "Alpha character for cutter Length compensation",  // 22
    "Alpha character for DWELL Time",  // 23
    "Message Start Character",  // 24
    "Message Stop Character",  // 25
    "Alternate message Start character",  // 26
    "Alpha character for Rotary Motion About the -X- axis",  // 27
    "Alpha character for Rotary Motion About the -Y- axis",  // 28
    "Alpha Character for Alternate Feed codes",  // 29
    "Alpha character(s) for Alternate DWELL Time",  // 30
    " Alpha character for rotating tool Axis",  // 31
    "Alpha character for first pass depth in thread cycle",  // 32
    "Alpha character for Delta -X- Depth in a canned cycle",  // 33
    "      Alpha character for Sequence Numbers",  // 34
    "Macro name to START up the machine",  // 35
    "Macro name to change tools",  // 36
    "Macro name to SHUT-DOWN the machine",  // 37
    "Macro name to output an RPM setting",  // 38
    "Macro name to output an CSS setting",  // 39
    "Macro name to output an DRL,FLT,BORE ",  // 40
    "Character to use for TAB's, T for <TAB> or C for comma",  // 41
    "Macro name for THREAD cycle ",  // 42
    "First 8 characters of Power supply Parameters",  // 43
    "Last 8 characters of Power supply Parameters",  // 44
    "Special character(s) to End each Line",  // 45
    "Alpha character for Incremental Repeat value in cycles",  // 46
    "Macro name for Linear/Rapid Moves ",  // 47
    "Macro name for Circular Moves ",  // 48
    "Macro name for Cutter Compensation ",  // 49
    "Macro name for Fixture Offset",  // 50
    "Macro name for Single Punch Hit",  // 51
    "Macro name for Bolt Hole Circle/Arc of Holes",  // 52
    "Macro name for Linear Pattern of Holes",  // 53
    "Macro name for Grid pattern of hits",  // 54
    "Macro name for Position / NO Punch",  // 55
    "Macro name for NIBBLING a LINE",  // 56
    "Macro name for NIBBLING an ARC",  // 57
    "Macro name for EDGE Command",  // 58
    "Macro name for Repositioning",  // 59
    "Macro name for Burning ON/OFF",  // 60
    "Macro name for XY Contouring",  // 61
    "Macro name for ZX Contouring",  // 62
    "Macro name for YZ Contouring",  // 63
    "Macro name for Tool Data Output",  // 64
    "Alternate Alpha character for Speed codes",  // 65
    "Macro name for Pre Post",  // 66
    "",  // 67
    "Macro name for Entering/Exiting Rotary Mode",  // 68
    "Alpha character for Rotary Motion About the -Z- axis",  // 69
    "Macro name for Lathe Bar Pull cycle ",  // 70
    "Alpha character for cut Depth in roughing canned cycle",  // 71
    "Alternate Alpha character for thread lead in the -X- Axis",  // 72
    "Alternate Alpha character for thread lead in the -Z- Axis",  // 73
    "",  // 74
    "",  // 75
};

}  // namespace

std::string ParameterQuestion(int kind, int number) {
    if (kind == 1 && number >= 1 && number <= ParamIntCount) return kIntQuestions[number - 1];
    if (kind == 2 && number >= 1 && number <= ParamRealCount) return kRealQuestions[number - 1];
    if (kind == 3 && number >= 1 && number <= ParamStringCount) return kStringQuestions[number - 1];
    return "";
}

// The second use of a parameter that means one thing on a punch and another
// elsewhere, and the second line of a two-line question.
std::string ParameterSecondQuestion(int kind, int number) {
    if (kind == 1 && number == 97) return "0 = Change Coords., 1 = None, 2 = Change origin";
    if (kind == 1 && number == 131) return "-G- Codes needed for Contour in YZ/ZX Planes 0=Y, 1=N";
    if (kind == 3 && number == 31) return "Alpha character for thread Depth in thread cycle";
    return "";
}

}  // namespace nv

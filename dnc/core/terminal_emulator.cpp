#include "dnc/core/terminal_emulator.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace nv {

void TEmuCommand::SetText(const std::string& s) {
    size_t n = std::min<size_t>(s.size(), 11);
    Text[0] = static_cast<uint8_t>(n);
    std::memcpy(Text + 1, s.data(), n);
}

namespace {

// How a final character hands its parameters on.
enum Args : uint8_t { aNone, aX1, aY1, aX2Y1, aX1Y0, aX1Y1, aColors, aX1Y2 };

struct Final {
    char ch;
    uint8_t cmd;
    Args args;
};

constexpr Final kAnsiFinals[] = {
    {'@', 66, aX1}, {'A', 3, aY1},    {'B', 4, aY1},   {'C', 5, aX1},   {'a', 5, aX1},   {'D', 6, aX1},
    {'E', 35, aY1}, {'F', 36, aY1},   {'G', 33, aX1},  {'`', 33, aX1},  {'H', 2, aX2Y1}, {'f', 2, aX2Y1},
    {'I', 34, aX1}, {'J', 50, aX1Y0}, {'K', 52, aX1Y1}, {'L', 67, aY1}, {'M', 45, aY1},  {'N', 51, aX1},
    {'O', 47, aX1}, {'P', 43, aX1},   {'Q', 93, aX1},  {'R', 37, aX2Y1}, {'S', 105, aY1}, {'T', 92, aY1},
    {'U', 77, aY1}, {'V', 82, aY1},   {'W', 39, aX1},  {'X', 49, aX1},  {'Y', 40, aY1},  {'Z', 31, aX1},
    {'b', 87, aX1}, {'c', 41, aX1},   {'d', 111, aY1}, {'e', 4, aY1},   {'g', 106, aX1}, {'h', 13, aX1},
    {'i', 74, aX1}, {'l', 90, aX1},   {'m', 16, aColors}, {'n', 19, aX1}, {'o', 42, aX1}, {'s', 17, aNone},
    {'u', 18, aNone},
};

constexpr Final kVt100Finals[] = {
    {'A', 3, aY1},    {'B', 4, aY1},     {'C', 5, aX1},   {'D', 6, aX1},     {'H', 2, aX2Y1}, {'f', 2, aX2Y1},
    {'J', 50, aX1Y1}, {'K', 52, aX1Y0},  {'L', 67, aY1},  {'M', 45, aY1},    {'R', 37, aX2Y1}, {'i', 74, aX1},
    {'m', 16, aColors}, {'n', 19, aX1},  {'q', 0, aNone}, {'r', 113, aX1Y2},
};

struct Single {
    char ch;
    uint8_t cmd;
};

constexpr Single kAnsiSingles[] = {
    {'E', 76},  {'F', 102}, {'G', 56}, {'H', 65}, {'I', 64},  {'J', 112}, {'K', 79},  {'L', 80},  {'M', 88},
    {'N', 100}, {'O', 101}, {'P', 44}, {'Q', 83}, {'R', 84},  {'S', 104}, {'T', 32},  {'U', 75},  {'V', 95},
    {'W', 54},  {'\\', 103}, {'^', 81}, {'a', 68}, {'b', 53}, {'c', 89},
};

constexpr Single kVt100Singles[] = {
    {'7', 17}, {'8', 18}, {'=', 0}, {'>', 0}, {'E', 76}, {'H', 65}, {'M', 88}, {'c', 89},
};

void Reset(EmulatorState& s) {
    s.ParamIndex = 1;
    std::fill(std::begin(s.ParamLength), std::end(s.ParamLength), 0);
    s.State = 0;
    s.CollectedCount = 0;
}

void Overflow(EmulatorState& s, TEmuCommand& c) {
    c.Cmd = ecOverflow;
    c.SetText(std::string(s.Collected, std::min(s.CollectedCount, 11)));
    Reset(s);
}

uint8_t Low8(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }

void Colors(EmulatorState& s, TEmuCommand& c) {
    if (s.Type == TEmulatorType::etVT100) s.Attributes = 0;
    int count = std::min(s.ParamIndex, kEmuMaxParams);
    for (int i = 0; i < count; ++i) {
        int32_t p = s.Param[i];
        switch (p) {
        case 0:
            s.BaseForeground = 7;
            c.Background = 0;
            s.Attributes = 0;
            break;
        case 1: s.Attributes |= kAttrBold; break;
        case 22: s.Attributes &= ~kAttrBold; break;
        case 4: s.Attributes |= kAttrUnderline; break;
        case 24: s.Attributes &= ~kAttrUnderline; break;
        case 5: s.Attributes |= kAttrBlink; break;
        case 25: s.Attributes &= ~kAttrBlink; break;
        case 7: s.Attributes |= kAttrReverse; break;
        case 27: s.Attributes &= ~kAttrReverse; break;
        case 8: s.Attributes |= kAttrInvisible; break;
        case 28: s.Attributes &= ~kAttrInvisible; break;
        case 39: s.BaseForeground = 7; break;
        case 49: c.Background = 0; break;
        default:
            if (p >= 30 && p <= 37) s.BaseForeground = static_cast<uint8_t>(p - 30);
            else if (p >= 40 && p <= 47) c.Background = static_cast<uint8_t>(p - 40);
            break;
        }
    }
    c.Foreground = s.BaseForeground;
    if ((s.Attributes & kAttrBold) && c.Foreground < 8) c.Foreground += 8;
    c.Attributes = s.Attributes;
}

void Finish(EmulatorState& s, char ch, TEmuCommand& c) {
    bool firstEmpty = s.ParamLength[0] == 0;
    for (int i = 0; i < kEmuMaxParams; ++i) {
        int32_t v = 1;
        if (s.ParamLength[i] > 0) {
            const char* b = s.ParamText[i];
            auto [p, ec] = std::from_chars(b, b + s.ParamLength[i], v);
            if (ec != std::errc() || p != b + s.ParamLength[i]) v = 1;
        }
        s.Param[i] = v;
    }
    // An empty first parameter means 0 for the erase and colour finals, and
    // for the identify request, whose usual form has no parameter at all.
    if (firstEmpty && (ch == 'J' || ch == 'K' || ch == 'm' || ch == 'c')) s.Param[0] = 0;
    c.Ch = ch;
    c.Cmd = ecWrite;
    c.Emulation = static_cast<uint8_t>(s.Type);
    bool vt100 = s.Type == TEmulatorType::etVT100;
    int32_t p1 = s.Param[0], p2 = s.Param[1];
    if (vt100) {
        if (ch == 'c') {
            if (p1 == 0) {
                c.Cmd = ecIdentify;
                c.X = 0;
                c.Y = 1;
            }
            Reset(s);
            return;
        }
        if (ch == 'h' || ch == 'l') {
            uint8_t mode = p1 == 2 ? 71 : p1 == 3 ? 38 : p1 == 4 ? 69 : p1 == 20 ? 72 : 0;
            if (mode != 0) {
                c.Cmd = mode;
                c.X = ch == 'h' ? 1 : 0;
            }
            Reset(s);
            return;
        }
    }
    const Final* begin = vt100 ? std::begin(kVt100Finals) : std::begin(kAnsiFinals);
    const Final* end = vt100 ? std::end(kVt100Finals) : std::end(kAnsiFinals);
    const Final* f = std::find_if(begin, end, [ch](const Final& x) { return x.ch == ch; });
    if (f != end) {
        c.Cmd = f->cmd;
        switch (f->args) {
        case aNone: break;
        case aX1: c.X = Low8(p1); break;
        case aY1: c.Y = Low8(p1); break;
        case aX2Y1:
            c.X = Low8(p2);
            c.Y = Low8(p1);
            break;
        case aX1Y0:
            c.X = Low8(p1);
            c.Y = 0;
            break;
        case aX1Y1:
            c.X = Low8(p1);
            c.Y = 1;
            break;
        case aColors: Colors(s, c); break;
        case aX1Y2:
            // The scrolling region: an empty parameter stays 0 (the default
            // margin), and a value is saturated rather than cut to 8 bits,
            // so that the buffer can clamp it to the page.
            c.X = s.ParamLength[0] == 0 ? 0 : static_cast<uint8_t>(std::min<int32_t>(p1, 255));
            c.Y = s.ParamLength[1] == 0 ? 0 : static_cast<uint8_t>(std::min<int32_t>(p2, 255));
            break;
        }
        if (!vt100 && ch == 'c' && c.X == 0) c.Y = 1;
    }
    Reset(s);
}

void SingleEscape(EmulatorState& s, char ch, TEmuCommand& c) {
    c.Cmd = ecWrite;
    switch (s.Type) {
    case TEmulatorType::etVT52:
        switch (ch) {
        case 'A': c.Cmd = 3; c.Y = 1; break;
        case 'B': c.Cmd = 4; c.Y = 1; break;
        case 'C': c.Cmd = 5; c.X = 1; break;
        case 'D': c.Cmd = 6; c.X = 1; break;
        case 'H': c.Cmd = 2; c.X = 1; c.Y = 1; break;
        case 'J': c.Cmd = 50; c.X = 2; c.Y = 0; break;
        case 'K': c.Cmd = 52; c.X = 2; c.Y = 0; break;
        case 'Z': c.Cmd = 41; c.X = 0; c.Y = 0; break;
        case 'c': c.Cmd = 89; break;
        default: break;
        }
        break;
    case TEmulatorType::etVT100:
        if (ch == 'D') {
            c.Cmd = 4;
            c.Y = 1;
        } else if (ch == 'Z') {
            c.Cmd = 41;
            c.X = 0;
            c.Y = 1;
        } else {
            for (const Single& x : kVt100Singles)
                if (x.ch == ch) c.Cmd = x.cmd;
        }
        break;
    default:
        if (ch == 'D') {
            c.Cmd = 4;
            c.Y = 1;
        } else {
            for (const Single& x : kAnsiSingles)
                if (x.ch == ch) c.Cmd = x.cmd;
        }
        break;
    }
    if (c.Cmd != ecWrite) c.Emulation = static_cast<uint8_t>(s.Type);
    Reset(s);
}

}  // namespace

PEmulatorState InitEmulatorState(TEmulatorType type) {
    auto* s = new EmulatorState;
    s->Type = type;
    Reset(*s);
    s->FirstChar = true;
    return s;
}

void DoneEmulatorState(PEmulatorState& state) {
    delete state;
    state = nullptr;
}

void ParseEmulatorChar(PEmulatorState state, char ch, TEmuCommand& c) {
    EmulatorState& s = *state;
    if (s.Type == TEmulatorType::etNone) {
        c.Ch = ch;
        c.Cmd = ecWrite;
        return;
    }
    if (s.FirstChar) {
        s.FirstChar = false;
        c.Foreground = 7;
        c.Background = 0;
        c.Attributes = 0;
        s.Attributes = 0;
        s.BaseForeground = 7;
    }
    if (s.CollectedCount < kEmuMaxCollected) s.Collected[s.CollectedCount++] = ch;
    c.Ch = ch;
    c.Cmd = ecNothing;
    bool vt100 = s.Type == TEmulatorType::etVT100;
    switch (s.State) {
    case 0:
        switch (ch) {
        case 9: c.Cmd = ecTab; break;
        case 12:
            c.Cmd = ecFormFeed;
            c.X = 2;
            break;
        case 14:
        case 15: break;
        case 27: s.State = 1; return;
        default: c.Cmd = ecWrite; break;
        }
        s.CollectedCount = 0;
        return;
    case 1:
        if (ch == '[' && s.Type != TEmulatorType::etVT52) s.State = 6;
        else if (ch == '(' && vt100) s.State = 7;
        else if (ch == ')' && vt100) s.State = 8;
        else SingleEscape(s, ch, c);
        return;
    case 3:
    case 4:
    case 6:
        if (ch >= '0' && ch <= '9') {
            int i = s.ParamIndex - 1;
            if (s.ParamLength[i] < kEmuMaxDigits) s.ParamText[i][s.ParamLength[i]++] = ch;
            s.State = 4;
        } else if (ch == ';' || ch == '?') {
            if (++s.ParamIndex > kEmuMaxParams) {
                Overflow(s, c);
                return;
            }
            s.State = ch == ';' ? 3 : 10;
        } else if (ch != '=') {
            Finish(s, ch, c);
        }
        return;
    case 7:
    case 8:
        if (ch == '0' || ch == '1' || ch == '2' || ch == 'A' || ch == 'B') c.Cmd = ecNothing;
        else c.Cmd = ecWrite;
        Reset(s);
        return;
    case 10:
    case 11:
        if (vt100 && ch >= '1' && ch <= '9') {
            int i = s.ParamIndex - 1;
            if (s.ParamLength[i] < kEmuMaxDigits) s.ParamText[i][s.ParamLength[i]++] = ch;
            s.State = 11;
            return;
        }
        c.Cmd = vt100 && (ch == 'h' || ch == 'l') ? ecNothing : ecWrite;
        Reset(s);
        return;
    default:
        Reset(s);
        return;
    }
}

}  // namespace nv

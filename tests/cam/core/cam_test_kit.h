#pragma once
// Writers set up as a mill or a lathe, and LinuxCNC's rs274 reading a
// generated program back.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/ncpost.h"
#include "support/test_support.h"

namespace nv::test {

inline TNcPostSettings MillSettings() {
    TNcPostSettings s;
    s.ArcType = 1;
    return s;
}
inline TNcPostSettings LatheSettings(int latheFormat = 0) {
    TNcPostSettings s;
    s.MachineType = 1;
    s.LatheFormat = latheFormat;
    s.ArcType = 1;  // incremental centre words: rs274 checks the arc against them
    return s;
}

struct Rs274Move {
    std::string Kind;  // rapid, feed, arc
    double X = 0, Y = 0, Z = 0;
    double R0 = 0, R1 = 0;  // arcs: start and end distance from the centre
    double CX = 0, CY = 0;  // arcs: the centre
    int Turns = 0;          // arcs: positive counter-clockwise
};

struct Rs274Run {
    std::vector<Rs274Move> Moves;
    std::vector<std::string> Errors;
};

inline Rs274Run RunRs274(const std::string& header, const std::vector<std::string>& lines) {
    TempDir dir;
    {
        std::ofstream f(dir.File("p.nc"), std::ios::binary);
        for (const auto& l : lines) f << l << "\r\n";
    }
    std::string out;
    const int rc = RunProgram({Python3(), std::string(NV_TEST_DIR) + "/rs274_moves.py", header, dir.File("p.nc")}, out);
    Rs274Run run;
    if (rc != 0) run.Errors.push_back("rs274_moves.py exited with " + std::to_string(rc));
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        Rs274Move m;
        w >> m.Kind;
        if (m.Kind == "error") {
            run.Errors.push_back(line);
            continue;
        }
        w >> m.X >> m.Y >> m.Z;
        if (m.Kind == "arc") {
            w >> m.CX >> m.CY >> m.R0 >> m.R1 >> m.Turns;
        }
        run.Moves.push_back(m);
    }
    if (run.Moves.empty()) run.Errors.push_back("rs274 gave no moves");
    return run;
}

// No errors, and every arc starts and ends on one circle: within 1e-4, and
// the 5e-5 by which rs274's four printed decimals can move each of the
// start, the end and the centre.
inline void ExpectSoundRun(const Rs274Run& run) {
    EXPECT_TRUE(run.Errors.empty()) << run.Errors.front();
    for (const auto& m : run.Moves) {
        if (m.Kind == "arc") {
            EXPECT_NEAR(m.R0, m.R1, 1e-4 + 3 * 5e-5 * 1.5) << "arc ending at " << m.X << " " << m.Z;
        }
    }
}

// A generator's program for a mill; the generator must accept the input.
template <class Input, class Write>
std::vector<std::string> MillProgram(const Input& in, Write write) {
    TFixedNcPostSettings settings(MillSettings());
    tncpost post(settings);
    const auto r = write(in, "M", post);
    EXPECT_TRUE(r.Ok()) << r.Message;
    return post.Lines();
}

// Input a generator must refuse: the change to its defaults and the message.
template <class Input>
struct TRefusal {
    void (*set)(Input&);
    const char* message;
};

// Each refused with its message before anything is written.
template <class Input, class Write, size_t N>
void ExpectRefusals(const TRefusal<Input> (&cases)[N], Write write) {
    for (const TRefusal<Input>& c : cases) {
        SCOPED_TRACE(c.message);
        Input in;
        c.set(in);
        TFixedNcPostSettings settings(MillSettings());
        tncpost post(settings);
        EXPECT_EQ(write(in, "M", post).Message, c.message);
        EXPECT_TRUE(post.Lines().empty());
    }
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

}  // namespace nv::test

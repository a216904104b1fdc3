// The interpreter against an independent one: LinuxCNC's rs274 reads the
// same programs and prints its canonical machining calls; the end points,
// arc centres and directions and the feed path length of every move agree
// with our motion file within rs274's four printed decimals.
//
// What our dialect does differently from rs274, and why the corpus avoids it:
// - Drilling cycles are recorded as one record per hole (its bottom and R
//   plane), not as the approach, feed and retract moves; the comparison
//   takes rs274's deepest feed of each hole (its pecks collapse into one).
// - In incremental mode our R word is an absolute level and Z counts from
//   the start level (rs274: R from the start level, Z from R); the corpus
//   uses R0 from Z0 in incremental cycles, where both readings agree.
// - Rapids take no part in the path length (both sides time them apart from feeds).
// - G28 goes to the machine's home parameters, G43 selects rapid mode and G92
//   presets through the machine's preset rule; the corpus uses none of them.
// - Arcs over 90 degrees in XY are an error on the default machine (PVI78 0);
//   the test machine allows full circles, as rs274 does.
// - Lathe cycles (G70-G76 on our lathe) are not compared: rs274 runs them as
//   its own cut patterns, while ours draw and time passes without motion
//   records; they are checked against hand-worked values instead, as are
//   rotary moves (ours turn the drawing; rs274 moves A as a linear axis).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/files.h"
#include "plotter/core/nc_interpreter.h"
#include "plotter/core/plot_state.h"
#include "plotter/core/rwindow.h"
#include "plot_harness.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

// Plots the program with an operation for every tool, so every move reaches the motion file.
std::string PlotToMotionFile(const std::string& program, const test::TempDir& dir, bool lathe) {
    test::Plot p(lathe);
    p.Run(program);
    p.s.Motion.Close();
    std::string name = dir.File("plot.mot");
    platform::CopyFileBytes(p.s.Motion.FileName(), name, false);
    return name;
}

TEST(Rs274Oracle, CorpusAgrees) {
    std::string out;
    ASSERT_EQ(test::RunProgram({"sh", "-c", "command -v rs274"}, out), 0)
        << "LinuxCNC's rs274 is needed (Debian package linuxcnc-uspace)";
    const std::string corpus = std::string(NV_TEST_DIR) + "/rs274_corpus";
    const std::string script = std::string(NV_TEST_DIR) + "/rs274_compare.py";
    int files = 0;
    for (const std::string& name : platform::ListDirectory(corpus)) {
        if (platform::ExtractFileExt(name) != ".nc") continue;
        ++files;
        test::TempDir dir;
        const std::string program = corpus + "/" + name;
        // Programs named "lathe_..." are plotted on a lathe (records in Z, X, Y order).
        const bool lathe = name.rfind("lathe_", 0) == 0;
        const std::string motion = PlotToMotionFile(test::ReadFile(program), dir, lathe);
        std::string report;
        int rc = test::RunProgram(
            {test::Python3(), script, program, motion, dir.File("rs274.txt"), lathe ? "lathe" : "mill"}, report);
        EXPECT_EQ(rc, 0) << name << ":\n" << report;
        EXPECT_EQ(report.rfind("OK ", 0), 0u) << name << ":\n" << report;
    }
    EXPECT_GE(files, 5);
}

}  // namespace
}  // namespace nv

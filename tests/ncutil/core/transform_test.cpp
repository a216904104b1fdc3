#include "ncutil/core/transform.h"

#include <gtest/gtest.h>

#include <charconv>

#include "editor/core/text_file_editor.h"
#include "tests/ncutil/core/ncutil_test_support.h"
#include "tests/support/test_support.h"

namespace nv {
namespace {

using Lines = std::vector<std::string>;

TTransformOptions Op(TTransformOp op, double v1, double v2, double v3) {
    TTransformOptions o;
    o.Op = op;
    o.V1 = v1;
    o.V2 = v2;
    o.V3 = v3;
    return o;
}

Lines Transformed(const Lines& in, const TTransformOptions& o, int arcType = 1) {
    TUiCustomEditor e;
    test::SetLines(e, in);
    RotateScaleTranslate(e, nullptr, o, {}, arcType);
    return test::Lines(e);
}

TEST(Transform, Blocks) {
    struct Case {
        const char* name;
        Lines in;
        TTransformOptions o;
        int arcType;
        Lines out;
    };
    const Case cases[] = {
        {"translate keeps the block's words and adds no Z",
         {"N10 G01 X1. Y2. F10. (CUT)", "X3."},
         Op(TTransformOp::Translate, 1, 0, 0),
         1,
         {"N10 G01 X2. Y2. F10. (CUT)", "X4."}},
        {"rotate 90 turns (1,0) into (0,1)",
         {"G00 X0 Y0", "G01 X1. Y0"},
         Op(TTransformOp::Rotate, 0, 0, 90),
         1,
         {"G00 X0 Y0", "G01 X0 Y1."}},
        {"mirror swaps the arc direction",
         {"G00 X0 Y0", "G02 X2. Y0 I1. J0", "G03 X4. Y0 I1. J0"},
         Op(TTransformOp::Mirror, 0, 0, 0),
         1,
         {"G00 X0 Y0", "G03 X2. Y0 I1. J0", "G02 X4. Y0 I1. J0"}},
        {"mirror swaps the cutter compensation side too, also in blocks without a move",
         {"G00 X0 Y0", "G41 D1 G01 X1. Y0", "G02 X2. Y0 I.5 J0", "G40 G01 X3.", "G042 D2", "G01 X4."},
         Op(TTransformOp::Mirror, 0, 0, 0),
         1,
         {"G00 X0 Y0", "G42 D1 G01 X1. Y0", "G03 X2. Y0 I.5 J0", "G40 G01 X3.", "G041 D2", "G01 X4."}},
        {"scale on an R machine keeps the long arc's sign",
         {"G00 X0 Y0", "G02 X2. Y0 R1.", "G02 X4. Y0 R-1.5"},
         Op(TTransformOp::Scale, 0, 0, 2),
         5,
         {"G00 X0 Y0", "G02 X4. Y0 R2.", "G02 X8. Y0 R-3."}},
        {"spindle and coolant blocks stay", {"G01 X1.", "M03 M08 S1000"}, Op(TTransformOp::Translate, 1, 0, 0), 1,
         {"G01 X2.", "M03 M08 S1000"}},
        {"non-motion codes stay and keep the motion",
         {"G01 X1.", "G90", "G17 G54", "X2."},
         Op(TTransformOp::Translate, 1, 0, 0),
         1,
         {"G01 X2.", "G90", "G17 G54", "X3."}},
        {"a canned cycle keeps its retract plane and offsets",
         {"G00 X0 Y0 Z1.", "G43 H1 D1 G81 X1. Y1. Z-.5 R.1 F5.", "X2.", "G80", "G00 X0"},
         Op(TTransformOp::Translate, 1, 1, 0),
         1,
         {"G00 X1. Y1. Z1.", "G43 H1 D1 G81 X2. Y2. Z-.5 R.1 F5.", "X3.", "G80", "G00 X1."}},
        {"the retract plane moves with Z",
         {"G00 X0 Y0 Z1.", "G81 X1. Y1. Z-.5 R.1"},
         Op(TTransformOp::Translate, 0, 0, -1),
         1,
         {"G00 X0 Y0 Z0", "G81 X1. Y1. Z-1.5 R-.9"}},
        {"dwell, home and sub-program calls are no path",
         {"G00 X0 Y0", "G04 X2.", "G28 X0 Y0", "M98 P2000 L3", "G01 X1."},
         Op(TTransformOp::Translate, 5, 0, 0),
         1,
         {"G00 X5. Y0", "G04 X2.", "G28 X0 Y0", "M98 P2000 L3", "G01 X6."}},
        {"a program without a start position writes no made-up coordinate",
         {"G01 Y1."},
         Op(TTransformOp::Translate, 1, 0, 0),
         1,
         {"G01 Y1."}},
        {"absolute centre format",
         {"G00 X0 Y0", "G02 X2. Y0 I1. J0"},
         Op(TTransformOp::Translate, 1, 1, 0),
         4,
         {"G00 X1. Y1.", "G02 X3. Y1. I2. J1."}},
        {"unsigned centre words are kept and scaled",
         {"G00 X0 Y0", "G02 X2. Y0 I1. J0"},
         Op(TTransformOp::Scale, 0, 0, 2),
         3,
         {"G00 X0 Y0", "G02 X4. Y0 I2. J0"}},
        {"a comment letter is no word", {"G01 X1. (X5. ROUGH)"}, Op(TTransformOp::Translate, 1, 0, 0), 1,
         {"G01 X2. (X5. ROUGH)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Transformed(c.in, c.o, c.arcType), c.out);
    }
}

TEST(Transform, IncrementalNeedsAStartAndRoundTrips) {
    TTransformOptions o = Op(TTransformOp::Translate, 1, 0, 0);
    o.OutputAbsolute = false;
    EXPECT_NE(TransformOptionsError(o), "");
    Lines in = {"G01 X1. Y1."};
    EXPECT_EQ(Transformed(in, o), in);  // refused: nothing changes

    o.StartPosition = true;
    EXPECT_EQ(TransformOptionsError(o), "");
    // Absolute in, incremental out from the start (0, 0, 0).
    EXPECT_EQ(Transformed({"G01 X1. Y1.", "X3. Y1."}, o), (Lines{"G01 X2. Y1.", "X2. Y0"}));
    // Incremental in, absolute out.
    TTransformOptions back = Op(TTransformOp::Translate, -1, 0, 0);
    back.InputAbsolute = false;
    back.StartPosition = true;
    EXPECT_EQ(Transformed({"G01 X2. Y1.", "X2."}, back), (Lines{"G01 X1. Y1.", "X3."}));
}

TEST(Transform, UnsafeProgramsAreRefusedWhole) {
    TUiCustomEditor e;
    Lines in = {"G00 X0 Y0", "G01 X1.", "G02 X2. Y0 I1. J0"};
    test::SetLines(e, in);
    EXPECT_THROW(RotateScaleTranslate(e, nullptr, Op(TTransformOp::Rotate, 0, 0, 30), {}, 3), std::exception);
    EXPECT_EQ(test::Lines(e), in);
    EXPECT_FALSE(e.CanUndo());
}

// The tool path LinuxCNC's interpreter reads from each transformed program
// is the input's path transformed, within 1e-4.
// A number for the comparer's command line, whatever the C locale.
std::string Arg(double v) {
    char b[32];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

TEST(Transform, ToolPathAgreesWithRs274) {
    const std::string millIJ =
        "N10 G00 X0 Y0 Z5. (START)\r\nG01 Z-1. F100.\r\nN20 G01 X10. Y0\r\nG02 X20. Y10. I0 J10.\r\n"
        "G03 X10. Y20. I-10. J0\r\nG01 X0 Y20.\r\nX0 Y0\r\nG00 Z5.\r\n"
        "G81 X5. Y5. Z-3. R1. F50.\r\nX15. Y5.\r\nG80\r\nG00 X30. Y30.\r\n";
    const std::string millR =
        "G00 X0 Y0 Z2.\r\nG01 X10. F100.\r\nG02 X20. Y0 R5.\r\nG03 X20. Y10. R-5.\r\nG02 X10. Y10. R5.\r\n"
        "G01 X0 Y10.\r\n";
    // Omitted centre words are 0 (the second arc's J is not the first's).
    const std::string omittedJ =
        "G00 X0 Y0 Z1.\r\nG01 X10. F80.\r\nG02 X20. Y10. I0 J10.\r\nG03 X30. Y20. I10.\r\nG01 X40.\r\n";
    // A G91 section inside an absolute program, with an arc and a Z step.
    const std::string g91Section =
        "G90 G00 X0 Y0 Z1.\r\nG01 X10. F80.\r\nG91 X5. Y5.\r\nX0 Y5. Z-1.\r\nG03 X-5. Y5. I-5. J0\r\n"
        "G01 X-3.\r\nG90 G01 X0 Y0\r\nX2. Y1.\r\n";
    const std::string millAbsCentre = "G00 X0 Y0 Z1.\r\nG01 X10. F80.\r\nG03 X0 Y10. I0 J0\r\nG02 X-10. Y0 I-10. J10.\r\n";
    struct Case {
        const char* name;
        std::string program;
        int arcType;
        const char* header;  // the interpreter's modes for both programs
        TTransformOp op;
        double v1, v2, v3;
        const char* opName;
    };
    const Case cases[] = {
        {"translate", millIJ, 1, "G21 G90 G17", TTransformOp::Translate, 3, -2, 1.5, "translate"},
        {"rotate", millIJ, 1, "G21 G90 G17", TTransformOp::Rotate, 5, 5, 30, "rotate"},
        {"mirror", millIJ, 1, "G21 G90 G17", TTransformOp::Mirror, 0, 10, 45, "mirror"},
        {"scale", millIJ, 1, "G21 G90 G17", TTransformOp::Scale, 1, 1, 0.5, "scale"},
        {"rotate R arcs", millR, 5, "G21 G90 G17", TTransformOp::Rotate, 0, 0, 90, "rotate"},
        {"mirror R arcs", millR, 5, "G21 G90 G17", TTransformOp::Mirror, 0, 0, 0, "mirror"},
        {"scale R arcs", millR, 5, "G21 G90 G17", TTransformOp::Scale, 0, 0, 2, "scale"},
        {"rotate R arcs on an I/J machine", millR, 1, "G21 G90 G17", TTransformOp::Rotate, 0, 0, 30, "rotate"},
        {"mirror R arcs on an I/J machine", millR, 1, "G21 G90 G17", TTransformOp::Mirror, 2, 1, 30, "mirror"},
        {"scale R arcs on an I/J machine", millR, 1, "G21 G90 G17", TTransformOp::Scale, 1, 2, 1.5, "scale"},
        {"rotate with an omitted J", omittedJ, 1, "G21 G90 G17", TTransformOp::Rotate, 3, 1, 45, "rotate"},
        {"rotate a G91 section", g91Section, 1, "G21 G17", TTransformOp::Rotate, 5, 5, 30, "rotate"},
        {"mirror a G91 section", g91Section, 1, "G21 G17", TTransformOp::Mirror, 0, 3, 60, "mirror"},
        {"scale a G91 section", g91Section, 1, "G21 G17", TTransformOp::Scale, 2, 2, 3, "scale"},
        {"translate a G91 section", g91Section, 1, "G21 G17", TTransformOp::Translate, 7, -4, 2, "translate"},
        {"absolute centres", millAbsCentre, 4, "G21 G90 G17 G90.1", TTransformOp::Rotate, 2, 3, 60, "rotate"},
    };
    test::TempDir dir;
    const std::string script = std::string(NV_TEST_DIR) + "/rs274_compare.py";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.File("in.ngc"), out = dir.File("out.ngc");
        test::WriteFile(in, c.program);
        TUiCustomTextFileEditor e;
        test::LikeNcWindow(e);
        e.LoadFromFile(in);
        TTransformOptions o = Op(c.op, c.v1, c.v2, c.v3);
        TNcConventions conv;
        RotateScaleTranslate(e, nullptr, o, conv, c.arcType);
        e.SaveToFile(out);
        std::string verdict;
        test::RunProgram({test::Python3(), script, c.opName, Arg(c.v1), Arg(c.v2), Arg(c.v3), c.header, c.header, in, out},
                         verdict);
        EXPECT_EQ(verdict, "OK\n") << test::ReadFile(out);
    }

    // Incremental sections: an incremental program made absolute from a
    // start position, and an absolute one made incremental.
    struct Modes {
        const char* name;
        bool inAbs, outAbs;
        const char* hin;
        const char* hout;
    };
    const std::string incProgram = "G01 X10. Y0 Z0 F100.\r\nG03 X0 Y10. I-10. J0\r\nG01 X-5. Y-5.\r\n";
    for (const Modes& m : {Modes{"incremental in", false, true, "G21 G91 G17", "G21 G90 G17"},
                           Modes{"incremental out", true, false, "G21 G90 G17", "G21 G91 G17"}}) {
        SCOPED_TRACE(m.name);
        const std::string in = dir.File("inc.ngc"), out = dir.File("inc_out.ngc");
        test::WriteFile(in, m.inAbs ? millIJ.substr(0, millIJ.find("G81")) : incProgram);
        TUiCustomTextFileEditor e;
        test::LikeNcWindow(e);
        e.LoadFromFile(in);
        TTransformOptions o = Op(TTransformOp::Translate, 2, 1, 0);
        o.InputAbsolute = m.inAbs;
        o.OutputAbsolute = m.outAbs;
        o.StartPosition = true;  // the interpreter starts at 0, 0, 0
        RotateScaleTranslate(e, nullptr, o, {}, 1);
        e.SaveToFile(out);
        std::string verdict;
        test::RunProgram({test::Python3(), script, "translate", "2", "1", "0", m.hin, m.hout, in, out}, verdict);
        EXPECT_EQ(verdict, "OK\n") << test::ReadFile(out);
    }
}

}  // namespace
}  // namespace nv

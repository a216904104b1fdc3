// The drawing object's display list and the motion records read back from
// files: any bytes as 20-byte display-list records, recorded again through
// the drawing calls they stand for and replayed; the same bytes as a motion
// file.
#include <cmath>
#include <cstring>

#include "fuzz_target.h"
#include "platform/base/files.h"
#include "plotter/core/motion_file.h"
#include "plotter/core/rwindow.h"
#include "tests/plotter/core/recording_canvas.h"
#include "tests/support/test_support.h"

namespace {
// A colour or style code from a record's value, as the replay takes it.
int Small(double v, double n) { return std::isfinite(v) ? int(std::fmod(v, n)) : 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static nv::test::TempDir dir;
    nv::test::RecordingCanvas c;
    nv::Trwindow w;
    w.Reset(c);
    w.SetAspect(800, 600);
    w.SetWindow(-50, -50, 50, 50);
    w.SetViewport(c);
    w.SetDisplayListName(dir.File("fuzz.dis"));
    w.CreateDisplayList();
    for (size_t at = 0; at + nv::DisplayListRecordSize <= size; at += nv::DisplayListRecordSize) {
        const nv::TDisplayListRecord r = nv::DecodeDisplayListRecord(data + at);
        const double a = r.Arg[0], b = r.Arg[1], z = r.Arg[2], d = r.Arg[3];
        switch (r.Opcode) {
            case nv::DlMoveTo: w.MoveTo(c, a, b, z); break;
            case nv::DlLineTo: w.LineTo(c, a, b, z); break;
            case nv::DlColorIndex: w.SetColorIndex(c, Small(a, 64)); break;
            case nv::DlLineStyle: w.SetLineStyle(c, Small(a, 8)); break;
            case nv::DlPenWidth: w.SetPenWidthWorld(c, a); break;
            case nv::DlDisc: w.DrawDisc(c, a, b, z, d); break;
            default: w.DrawArc(c, r.Opcode & 1, a, b, d, z, double(r.Arg[1]) * 3, 0, 0); break;
        }
    }
    w.ReopenDisplayList();
    w.ReplayDisplayList(c);
    w.DeleteDisplayList();

    const std::string motion = dir.File("fuzz.mot");
    nv::test::WriteFile(motion, std::string(nv::fuzz::Text(data, size)));
    std::vector<nv::TMotionRecord> records;
    std::string error;
    if (nv::ReadMotionFile(motion, records, error, 100000) && records.size() != size / nv::MotionRecordSize &&
        records.size() != 100000)
        nv::fuzz::Broken("a motion file read whole gave another count of records");
    return 0;
}

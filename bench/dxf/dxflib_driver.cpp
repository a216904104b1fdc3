// libdxflib reading a DXF file into plain vectors, as an importer would keep
// what it read. Prints its time in seconds and its peak memory in MB.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

struct Collect : DL_CreationAdapter {
    struct Line {
        double x1, y1, x2, y2;
    };
    struct Vertex {
        double x, y, bulge;
    };
    std::vector<Line> lines;
    std::vector<Vertex> vertices;
    long polylines = 0;
    void addLine(const DL_LineData& d) override { lines.push_back({d.x1, d.y1, d.x2, d.y2}); }
    void addPolyline(const DL_PolylineData&) override { ++polylines; }
    void addVertex(const DL_VertexData& v) override { vertices.push_back({v.x, v.y, v.bulge}); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const auto t = std::chrono::steady_clock::now();
    DL_Dxf dxf;
    Collect c;
    if (!dxf.in(argv[1], &c)) return 1;
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    std::printf("%f %f %zu %zu %ld\n", s, nv::test::PeakMegabytes(), c.lines.size(), c.vertices.size(), c.polylines);
    return 0;
}

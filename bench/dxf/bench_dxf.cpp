// The DXF reader on 1,000,000 LINEs and on 100,000 LWPOLYLINEs of four bulged
// vertices, against ezdxf reading the same files (python3) and libdxflib (a
// small driver). Each reader runs in its own process; prints the times, the
// ratios and the peak memory of each.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "geometry/dxf_reader.h"
#include "platform/base/files.h"
#include "tests/support/test_support.h"

namespace {

void WriteLines(const std::string& path, int n) {
    std::ofstream f(path, std::ios::binary);
    f << "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  0\r\nENDSEC\r\n"
         "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    char buf[256];
    for (int k = 0; k < n; ++k) {
        const int len = std::snprintf(buf, sizeof buf,
                                      "  0\r\nLINE\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbLine\r\n 10\r\n%d.125\r\n 20\r\n%d.5\r\n 30\r\n0.0\r\n 11\r\n%d.75\r\n"
                                      " 21\r\n%d.25\r\n 31\r\n0.0\r\n",
                                      k % 1000, k / 1000, k % 1000 + 1, k / 1000 + 1);
        f.write(buf, len);
    }
    f << "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

void WritePolylines(const std::string& path, int n) {
    std::ofstream f(path, std::ios::binary);
    f << "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  0\r\nENDSEC\r\n"
         "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    char buf[512];
    for (int k = 0; k < n; ++k) {
        const double x = k % 300, y = k / 300;
        const int len = std::snprintf(buf, sizeof buf,
                                      "  0\r\nLWPOLYLINE\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbPolyline\r\n 90\r\n4\r\n 70\r\n1\r\n"
                                      " 10\r\n%.3f\r\n 20\r\n%.3f\r\n 42\r\n0.5\r\n 10\r\n%.3f\r\n 20\r\n%.3f\r\n"
                                      " 10\r\n%.3f\r\n 20\r\n%.3f\r\n 42\r\n-0.25\r\n 10\r\n%.3f\r\n 20\r\n%.3f\r\n",
                                      x, y, x + 0.8, y, x + 0.8, y + 0.6, x, y + 0.6);
        f.write(buf, len);
    }
    f << "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// This program run again as the reader alone: reads the file, imports it,
// prints the time, the peak memory and the records.
int ImportOnly(const char* path) {
    const auto t = std::chrono::steady_clock::now();
    std::string bytes;
    if (!nv::platform::ReadFileBytes(path, bytes)) return 1;
    const nv::TDxfImport imp = nv::ImportDxfText(bytes);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    std::printf("%f %f %zu\n", s, nv::test::PeakMegabytes(), imp.Records.size());
    return imp.Result == nv::dxfDone ? 0 : 1;
}

bool Ezdxf(const std::string& path, double& seconds, double& mb) {
    const std::string py = R"PY(
import resource, sys, time
import ezdxf
t = time.monotonic()
doc = ezdxf.readfile(sys.argv[1])
n = len(doc.modelspace())
print(time.monotonic() - t, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0, n)
)PY";
    std::string out;
    if (nv::test::RunPython(py, {path}, out) != 0) return false;
    return std::sscanf(out.c_str(), "%lf %lf", &seconds, &mb) == 2;
}

bool Run(const std::vector<std::string>& argv, double& seconds, double& mb) {
    std::string out;
    if (nv::test::RunProgram(argv, out) != 0) return false;
    return std::sscanf(out.c_str(), "%lf %lf", &seconds, &mb) == 2;
}

std::string SelfPath(const char* argv0) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::canonical("/proc/self/exe", ec);
    return ec ? std::string(argv0) : p.string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--import") return ImportOnly(argv[2]);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int polylines = argc > 2 ? std::atoi(argv[2]) : 100000;
    nv::test::TempDir dir;
    const std::string self = SelfPath(argv[0]);
    const std::string driver = self.substr(0, self.find_last_of('/') + 1) + "bench_dxflib_driver";
    struct File {
        std::string label, path;
    } files[] = {{std::to_string(lines) + " LINEs", dir.File("lines.dxf")},
                 {std::to_string(polylines) + " bulge LWPOLYLINEs", dir.File("polylines.dxf")}};
    WriteLines(files[0].path, lines);
    WritePolylines(files[1].path, polylines);
    for (const File& f : files) {
        double ours = 0, oursMb = 0, ez = 0, ezMb = 0, lib = 0, libMb = 0;
        if (!Run({self, "--import", f.path}, ours, oursMb)) {
            std::printf("%s: the import failed\n", f.label.c_str());
            return 1;
        }
        std::printf("%s\n  norvane   %8.3f s  %8.1f MB\n", f.label.c_str(), ours, oursMb);
        if (Ezdxf(f.path, ez, ezMb))
            std::printf("  ezdxf     %8.3f s  %8.1f MB   time ratio norvane/ezdxf %.3f\n", ez, ezMb, ours / ez);
        else
            std::printf("  ezdxf     not available\n");
        if (std::filesystem::exists(driver) && Run({driver, f.path}, lib, libMb))
            std::printf("  libdxflib %8.3f s  %8.1f MB   time ratio norvane/libdxflib %.3f\n", lib, libMb, ours / lib);
        else
            std::printf("  libdxflib not available\n");
    }
    return 0;
}

#include "plotter/core/path_dxf.h"

#include <cerrno>
#include <cmath>

#include "platform/base/exception.h"
#include "platform/base/number_format.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

constexpr char kTrailer[] = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
constexpr long kTrailerLength = sizeof(kTrailer) - 1;

const char* const kHeader[] = {
    "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", " 70", "     4",
    "  0", "LTYPE", "  2", "CONTINUOUS", " 70", "    64", "  3", "Solid line", " 72", "    65", " 73", "     0",
    " 40", "0.0",
    "  0", "LTYPE", "  2", "DOT", " 70", "    64", "  3", "...............................................",
    " 72", "    65", " 73", "     2", " 40", "0.25", " 49", "0.0", " 49", "-0.25",
    "  0", "LTYPE", "  2", "CENTER", " 70", "    64", "  3", "____ _ ____ _ ____ _ ____ _ ____ _ ____ _ ____",
    " 72", "    65", " 73", "     4", " 40", "2.0", " 49", "1.25", " 49", "-0.25", " 49", "0.25", " 49", "-0.25",
    "  0", "LTYPE", "  2", "DASHED", " 70", "    64", "  3", "__ __ __ __ __ __ __ __ __ __ __ __ __ __ __",
    " 72", "    65", " 73", "     2", " 40", "0.75", " 49", "0.5", " 49", "-0.25",
    "  0", "ENDTAB", "  0", "ENDSEC",
    "  0", "SECTION", "  2", "ENTITIES",
};

[[noreturn]] void ThrowIo(const std::string& name) {
    int code = platform::ErrnoToIoCode(errno);
    throw platform::EInOutError("Cannot write \"" + name + "\": " + platform::IoCodeText(code), code);
}

}  // namespace

TPathDxf::~TPathDxf() {
    if (file_) std::fclose(file_);
}

std::string TPathDxf::Number(double v) {
    if (v == 0) v = 0;  // no "-0.000000000000"
    return platform::FloatToStrF(v, platform::FloatFormat::ffFixed, 18, 12, '.');
}

void TPathDxf::Put(const std::string& text) {
    pending_ += text;
    pending_ += "\r\n";
}

void TPathDxf::PutPoint(double x, double y, double z) {
    Put(" 10");
    Put(Number(x));
    Put(" 20");
    Put(Number(y));
    Put(" 30");
    Put(Number(z));
}

void TPathDxf::Finish() {
    // The entity, then the trailer; the next entity starts where the trailer did.
    pending_ += kTrailer;
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size() || std::fflush(file_) != 0 ||
        std::fseek(file_, -kTrailerLength, SEEK_CUR) != 0)
        ThrowIo(name_);
    pending_.clear();
}

void TPathDxf::Open(const std::string& fileName) {
    Close();
    std::FILE* f = std::fopen(fileName.c_str(), "w+b");
    if (!f) ThrowIo(fileName);
    file_ = f;
    name_ = fileName;
    pending_.clear();
    for (const char* line : kHeader) Put(line);
    Finish();
}

void TPathDxf::WriteEntity(int kind, double a1, double a2, double a3, double a4, double a5, double a6) {
    if (!file_) return;
    if (kind == 5) kind = 0;
    if (kind == 0 || kind == 1) {
        Put("  0");
        Put("LINE");
        Put("  8");
        Put("0");
        if (kind == 0) {
            Put("  6");
            Put("DASHED");
        }
        const double v[6] = {a1, a2, a3, a4, a5, a6};
        const char* codes[6] = {" 10", " 20", " 30", " 11", " 21", " 31"};
        for (int i = 0; i < 6; ++i) {
            Put(codes[i]);
            Put(Number(v[i]));
        }
    } else if (kind == 2 || kind == 3) {
        double start = a5, end = a6;
        if (kind == 2) std::swap(start, end);
        const bool circle = NearZero(start) && end >= TwoPi;
        Put("  0");
        Put(circle ? "CIRCLE" : "ARC");
        Put("  8");
        Put("0");
        PutPoint(a1, a2, a3);
        Put(" 40");
        Put(Number(a4));
        if (!circle) {
            Put(" 50");
            Put(Number(start * RadToDeg));
            Put(" 51");
            Put(Number(end * RadToDeg));
        }
    } else if (kind == 4) {
        Put("  0");
        Put("POINT");
        Put("  8");
        Put("0");
        PutPoint(a1, a2, a3);
    } else {
        return;
    }
    Finish();
}

void TPathDxf::Close() {
    if (!file_) return;
    std::FILE* f = file_;
    file_ = nullptr;
    // The trailer is already on disk after the last entity.
    if (std::fclose(f) != 0) ThrowIo(name_);
}

}  // namespace nv

#include "plotter/core/fixture_dxf.h"

#include <cmath>
#include <algorithm>

#include "geometry/dxf_reader.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "plotter/core/rwindow.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

constexpr double Tiny = 5e-5;
constexpr int StoreSlots = 1999;

}  // namespace

int TFixtureModel::Count() const {
    int n = 0;
    for (const TPlotEntity& e : table_.Model) n += e.Kind != PeFree;
    return n;
}

void TFixtureModel::StoreFixtureEntity(uint8_t kind, int16_t number, uint8_t color, uint8_t layer, double p1,
                                       double p2, double p3, double p4, double p5, double p6, bool lathe) {
    TPlotEntity* slot = nullptr;
    for (int n = 0; n < StoreSlots && n < int(table_.Model.size()); ++n) {
        TPlotEntity& e = table_.Model[size_t(n)];
        if (e.Kind == PeFree || (e.Kind == kind && e.Number == number)) {
            slot = &e;
            break;
        }
    }
    if (!slot) {
        full_ = true;
        return;
    }
    TPlotEntity e;
    e.Kind = kind, e.Number = number, e.Color = color, e.Layer = layer, e.Mark = 0;
    e.P1 = p1, e.P2 = p2, e.P3 = p3, e.P4 = p4, e.P5 = p5, e.P6 = p6;
    // A lathe shows the drawing in its ZX plane: the drawing's X along Z, its Y along X.
    if (lathe && kind != PeText) {
        e.P1 = p2, e.P2 = 0, e.P3 = p1;
        if (kind == PeLine) e.P4 = p5, e.P5 = 0, e.P6 = p4;
    }
    if (kind == PeText) {
        e.Text = CurrentText;
        const size_t deg = e.Text.find("%%127");
        if (deg != std::string::npos) e.Text.replace(deg, 5, " Deg");
        if (e.Text.size() > 80) e.Text.resize(80);
    }
    *slot = e;
}

const TPlotEntity* TFixtureModel::FetchFixtureEntity(uint8_t kind, int number) const {
    for (int n = 0; n < StoreSlots && n < int(table_.Model.size()); ++n) {
        const TPlotEntity& e = table_.Model[size_t(n)];
        if (e.Kind == kind && e.Number == number) return &e;
    }
    return nullptr;
}

bool TFixtureModel::LoadFixtureDXF(const std::string& fileName, const TFixtureDxfOptions& options, bool lathe,
                                   std::string& error) {
    if (!platform::FileExists(fileName)) return true;
    std::string bytes;
    int code = 0;
    if (!platform::ReadFileBytes(fileName, bytes, &code)) {
        error = "Cannot read \"" + fileName + "\": " + platform::IoCodeText(code);
        return false;
    }
    if (LoadFixtureText(bytes, options, lathe, error)) return true;
    error = "\"" + fileName + "\": " + error;
    return false;
}

bool TFixtureModel::LoadFixtureText(std::string_view text, const TFixtureDxfOptions& o, bool lathe,
                                    std::string& error) {
    // The workshop's DXF reader reads the drawing (blocks, polylines, splines
    // and ellipses included) into plane records; nothing is stored unless it
    // read the whole file.
    TDxfImportOptions read;
    read.Layers = o.AllLayers ? std::string("*") : std::to_string(o.Layer);
    const TDxfImport imp = ImportDxfText(text, read);
    if (imp.Result != dxfDone) {
        error = imp.Messages.empty() ? std::string("The drawing cannot be read") : imp.Messages.front();
        return false;
    }
    // A table an earlier import filled is emptied first, so that this one
    // reads its drawing instead of nothing.
    if (full_) {
        for (TPlotEntity& e : table_.Model) e = TPlotEntity{};
        points_ = lines_ = arcs_ = texts_ = 1;
        full_ = false;
    }
    ShowModel = true;
    const double a = o.Rotation * DegToRad, ca = std::cos(a), sa = std::sin(a);
    auto move = [&](double& x, double& y) {
        const double dx = x - o.XBase, dy = y - o.YBase;
        x = ca * dx - sa * dy + o.XBase + o.XOffset;
        y = sa * dx + ca * dy + o.YBase + o.YOffset;
    };
    const double z = o.ZOffset;
    const uint8_t col = uint8_t(std::clamp(o.Color, 0, 255));
    for (const TTmgRecord& r : imp.Records) {
        if (full_) break;
        const uint8_t layer = uint8_t(r.Layer & 0xff);
        double x = r.R[0], y = r.R[1];
        move(x, y);
        if (r.Type == 1) {
            StoreFixtureEntity(PePoint, points_++, col, layer, x, y, z, 0, 0, 0, lathe);
        } else if (r.Type == 2) {
            double xe = r.R[3], ye = r.R[4];
            move(xe, ye);
            StoreFixtureEntity(PeLine, lines_++, col, layer, x, y, z, xe, ye, z, lathe);
        } else if (r.Type == 3) {
            double s0 = r.R[5] * DegToRad, s1 = r.R[6] * DegToRad;
            if (std::fabs(s1 - s0) < Tiny) s1 = s0 + TwoPi;
            StoreFixtureEntity(PeArc, arcs_++, col, layer, x, y, z, s0 + a, s1 + a, r.R[2], lathe);
        }
    }
    if (full_) {
        error = "The fixture table is full (" + std::to_string(StoreSlots) +
                " elements): the rest of the drawing was not read";
        return false;
    }
    return true;
}

void TFixtureModel::DrawFixtureModel(Trwindow& w, TPlotCanvas& c, bool lathe) const {
    for (const TPlotEntity& e : table_.Model) {
        if (e.Kind < PePoint || e.Kind > PeLine) continue;  // texts are not drawn
        w.SetColorIndex(c, e.Color);
        w.SetLineStyle(c, 0);
        if (e.Kind == PePoint) {
            w.DrawCross(c, e.P1, e.P2, e.P3);
        } else if (e.Kind == PeLine) {
            w.MoveTo(c, e.P1, e.P2, e.P3);
            w.LineTo(c, e.P4, e.P5, e.P6);
        } else if (lathe) {
            // The arc about its centre (X p1, Z p3) in the ZX plane, a degree a chord.
            const double R = e.P6, a0 = e.P4;
            double a1 = NearZero(e.P5) ? TwoPi : e.P5;
            if (a1 < a0) a1 += TwoPi;
            if (a1 - a0 > TwoPi) a1 = a0 + TwoPi;  // angles from a file are bounded to one turn
            w.MoveTo(c, e.P1 + R * std::sin(a0), 0, e.P3 + R * std::cos(a0));
            for (double t = a0 + DegToRad; t < a1; t += DegToRad)
                w.LineTo(c, e.P1 + R * std::sin(t), 0, e.P3 + R * std::cos(t));
            w.LineTo(c, e.P1 + R * std::sin(a1), 0, e.P3 + R * std::cos(a1));
        } else {
            double a1 = e.P5;
            if (a1 < e.P4) a1 += TwoPi;
            if (a1 - e.P4 > TwoPi) a1 = e.P4 + TwoPi;
            w.DrawArc(c, true, e.P1, e.P2, e.P6, e.P4, a1, e.P3, 0);
        }
    }
}

}  // namespace nv

#include "workshop/core/workshop_files.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/atomic_file_writer.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/number_format.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

std::string Fixed8(double v) {
    std::string s = platform::ExactFixed(v, 8);
    if (s == "-0.00000000") s = "0.00000000";
    return s;
}

void Pair(std::string& out, const char* code, const std::string& value) {
    out += code;
    out += "\r\n";
    out += value;
    out += "\r\n";
}

}  // namespace

void LoadTmgRecords(TWorkshopModel& model, const std::vector<TTmgRecord>& records, const TSymbolPlacement& placement) {
    for (const TTmgRecord& r : records) {
        tgEntity e;
        switch (r.Type) {
            case 1: e.SetPoint(r.R[0], r.R[1], 0); break;
            case 2: e.SetLine(r.R[0], r.R[1], 0, r.R[3], r.R[4], 0); break;
            case 3: e.SetArc(r.R[0], r.R[1], 0, r.R[2], r.R[5] * kDegree, r.R[6] * kDegree); break;
            default: continue;
        }
        e.Scale(0, 0, placement.Scale);
        e.Rotate(0, 0, placement.Angle * kDegree);
        e.Move(placement.X, placement.Y, 0);
        model.Add(e);
    }
}

std::string WriteDXFEntity(const tgEntity& e) {
    std::string out;
    switch (e.Kind()) {
        case tgPoint:
            Pair(out, "  0", "POINT");
            Pair(out, "  8", "0");
            Pair(out, " 10", Fixed8(e.X()));
            Pair(out, " 20", Fixed8(e.Y()));
            Pair(out, " 30", Fixed8(e.Z()));
            break;
        case tgLine:
            Pair(out, "  0", "LINE");
            Pair(out, "  8", "0");
            Pair(out, " 10", Fixed8(e.X()));
            Pair(out, " 20", Fixed8(e.Y()));
            Pair(out, " 11", Fixed8(e.XE()));
            Pair(out, " 21", Fixed8(e.YE()));
            break;
        case tgArc:
            if (e.Fullcircle()) {
                Pair(out, "  0", "CIRCLE");
                Pair(out, "  8", "0");
                Pair(out, " 10", Fixed8(e.X()));
                Pair(out, " 20", Fixed8(e.Y()));
                Pair(out, " 40", Fixed8(e.R()));
            } else {
                // A DXF arc runs counter-clockwise from 50 to 51: a clockwise
                // arc is written from its finish angle to its start angle.
                const double from = e.CCW() ? e.SA() : e.FA(), to = e.CCW() ? e.FA() : e.SA();
                Pair(out, "  0", "ARC");
                Pair(out, "  8", "0");
                Pair(out, " 10", Fixed8(e.X()));
                Pair(out, " 20", Fixed8(e.Y()));
                Pair(out, " 40", Fixed8(e.R()));
                Pair(out, " 50", Fixed8(from / kDegree));
                Pair(out, " 51", Fixed8(to / kDegree));
            }
            break;
        default: break;
    }
    return out;
}

std::string WorkshopDxfText(const TWorkshopModel& model) {
    std::string out;
    Pair(out, "  0", "SECTION");
    Pair(out, "  2", "ENTITIES");
    const bool selected = model.SelectedCount() > 0;
    for (int i = 0; i < model.Count(); ++i)
        if (!selected || model.IsSelected(i)) out += WriteDXFEntity(model.Entity(i));
    Pair(out, "  0", "ENDSEC");
    Pair(out, "  0", "EOF");
    return out;
}

std::optional<std::vector<TTmgRecord>> TWorkshopFiles::Import(const std::string& path, bool arcFit, double tolerance) {
    std::string bytes;
    int code = 0;
    if (!platform::ReadFileBytes(path, bytes, &code)) {
        host_.ShowError("Cannot open file " + path);
        return std::nullopt;
    }
    IDxfImportStatus* status = host_.ImportStatus();
    if (status) status->SetFileName(path, !bytes.empty() && bytes.find('\r') == std::string::npos);
    TDxfImportOptions o;
    o.ArcFit = arcFit;
    o.Tolerance = tolerance;
    host_.SetBusy(true);
    TDxfImport imp = ImportDxfText(bytes, o, status);
    host_.SetBusy(false);
    // Only a finished import is loaded; anything else leaves the drawing alone.
    if (imp.Result != dxfDone) {
        host_.ShowError(imp.Result == dxfBinary   ? std::string("Binary DXF Files are Not Supported")
                        : imp.Result == dxfNotDxf ? path + " is not a DXF drawing"
                                                  : "The drawing is too large or damaged: " + path);
        return std::nullopt;
    }
    return std::move(imp.Records);
}

bool TWorkshopFiles::New() {
    if (model_.Modified()) {
        switch (host_.AskSaveChanges()) {
            case IWorkshopFileHost::aCancel: return false;
            // A save that was cancelled or failed keeps the drawing.
            case IWorkshopFileHost::aYes:
                if (!SaveDxf()) return false;
                break;
            case IWorkshopFileHost::aNo: break;
        }
    }
    model_.Clear();
    host_.ClearToolPath();
    model_.SetModified(false);
    caption_ = WorkshopCaption;
    host_.DefaultView();
    host_.Repaint();
    return true;
}

bool TWorkshopFiles::OpenDxf() {
    const std::optional<std::string> path = host_.AskOpenDxf();
    if (!path) return false;
    host_.AddRecentFile(*path);
    return OpenDxfFile(*path);
}

bool TWorkshopFiles::OpenRecentFile(const std::string& path) {
    if (!platform::FileExists(path)) {
        host_.ShowError("File not found: " + path);
        host_.RemoveRecentFile(path);
        return false;
    }
    host_.AddRecentFile(path);
    return OpenDxfFile(path);
}

bool TWorkshopFiles::OpenDxfFile(const std::string& path) {
    if (!host_.AskImportSettings(settings_)) return false;
    double tol = 0;
    if (!TryEvaluateText(settings_.CutTol, tol, false) || !(tol > 0)) {
        host_.ShowError("Cutting Tolerance must be a positive number");
        return false;
    }
    const auto records = Import(path, settings_.ArcFit, tol);
    if (!records) return false;
    caption_ = path;
    // Opening changes nothing the drawing's modified state says.
    const bool modified = model_.Modified();
    if (settings_.Replace) {
        model_.Clear();
        host_.ClearToolPath();
    }
    LoadTmgRecords(model_, *records);
    model_.SetModified(modified);
    host_.ZoomExtents();
    host_.Repaint();
    return true;
}

bool TWorkshopFiles::InsertSymbol() {
    const std::optional<std::string> path = host_.AskOpenDxf();
    if (!path) return false;
    if (!host_.AskImportSettings(settings_)) return false;
    double tol = 0;
    if (!TryEvaluateText(settings_.CutTol, tol, false) || !(tol > 0)) {
        host_.ShowError("Cutting Tolerance must be a positive number");
        return false;
    }
    const auto records = Import(*path, settings_.ArcFit, tol);
    if (!records) return false;
    TSymbolPlacement placement;
    if (!host_.AskPlacement(placement)) return false;
    LoadTmgRecords(model_, *records, placement);
    model_.SetModified(true);
    host_.Repaint();
    return true;
}

bool TWorkshopFiles::SaveDxf() {
    const std::optional<std::string> path = host_.AskSaveDxf(caption_ != WorkshopCaption ? caption_ : std::string());
    if (!path) return false;
    platform::AtomicFileWriter w;
    int code = 0;
    if (!w.Open(*path, &code)) {
        host_.ShowError("Cannot create file " + *path);
        return false;
    }
    w.Write(WorkshopDxfText(model_));
    if (!w.Commit(&code)) {
        host_.ShowError("Cannot write file " + *path);
        return false;
    }
    host_.AddRecentFile(*path);
    caption_ = *path;
    model_.SetModified(false);
    return true;
}

bool TWorkshopFiles::OpenDxfQuiet(const std::string& path) {
    const auto records = Import(path, false, 0.001);
    host_.CloseImportStatus();
    if (!records) return false;
    LoadTmgRecords(model_, *records);
    host_.ZoomExtents();
    host_.Repaint();
    return true;
}

}  // namespace nv

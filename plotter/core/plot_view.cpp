#include "plotter/core/plot_view.h"

#include <algorithm>
#include <cmath>

#include "platform/base/files.h"
#include "platform/base/exception.h"
#include "plotter/core/plot_helpers.h"
#include "plotter/core/plot_parameters.h"
#include "shell/maths/wmathlib.h"

namespace nv {

TPlotView::TPlotView(TPlotViewHost& host, TProgramSource& program, TPlotCanvas& surface)
    : host_(host), program_(program), surface_(surface) {
    s_.Motion.Create();
    const std::string list = platform::CreateTempFile("NCCA", ".DIS");
    if (list.empty()) throw platform::EInOutError("Cannot create the display list", 5);
    w_.SetDisplayListName(list);
    w_.SetFolder(platform::PrivateTempFolder());
    w_.Reset(surface_);
    w_.SetBlackBackground(s_.Settings.BlackBack);
    w_.CreateDisplayList();
    s_.SetRunSpeed(100);
    nc_ = std::make_unique<TNcInterpreter>(s_, w_, surface_, program_, static_cast<TInterpreterHost&>(*this));
    nc_->Dxf = &dxf_;
    controlData_.Create();
    fixture_ = std::make_unique<TFixtureModel>(nc_->Profiles);
    nc_->ControlData = &controlData_;
    nc_->ResetInterpreter();
    ResetDisplay();
}

TPlotView::~TPlotView() {
    try {
        dxf_.Close();
        controlData_.Delete();
        w_.SetRecording(true);
        w_.DeleteDisplayList();
        s_.DeleteTempFiles();
    } catch (const platform::Exception&) {
        // The temporary files go with the folder; a close must not fail.
    }
}

bool TPlotView::SelectMachine(const std::string& definitionsFile, const std::string& machineFile) {
    bool ok = s_.SelectMachine(definitionsFile, machineFile);
    if (ok) {
        SelectView(s_.Lathe ? ViewLathe : (view_ == ViewLathe ? ViewXY : view_));
        nc_->ResetInterpreter();
    }
    return ok;
}

void TPlotView::ApplyWindow() {
    platform::TRect r = surface_.ClipRect();
    w_.SetAspect(std::max(1, r.Right - r.Left), std::max(1, r.Bottom - r.Top));
    w_.SetPerspective(perspective_, eyeX_, eyeY_, eyeZ_);
    w_.SetAxisSwap(latheView_);
    if (perspective_) w_.SetPerspective(true, eyeX_, eyeY_, eyeZ_);
    w_.SetWindow(xmin_, ymin_, xmax_, ymax_);
    w_.SetViewport(surface_);
}

void TPlotView::ResetDisplay() {
    const bool recording = w_.Recording();
    w_.Reset(surface_);
    ApplyWindow();
    w_.SetBlackBackground(s_.Settings.BlackBack);
    w_.SetRecording(false);
    w_.Clear(surface_);
    w_.SetRecording(recording);
    SetTimeText(0);
    host_.SurfaceChanged();
}

void TPlotView::SetTimeText(double minutes) {
    timeText_ = "Time: " + MinutesToHMS(minutes);
    host_.TimeChanged(timeText_);
}

void TPlotView::Furniture() {
    w_.SetRecording(false);
    if (s_.Settings.Grid) w_.DrawGrid(surface_);
    if (fixture_->ShowModel) {
        // The model leaves the path's colour and drawing position as they were.
        const int colour = w_.GetColorIndex();
        double x, y, z;
        w_.CurrentPoint(x, y, z);
        fixture_->DrawFixtureModel(w_, surface_, s_.Lathe);
        w_.SetColorIndex(surface_, colour);
        w_.SetLineStyle(surface_, 0);
        w_.MoveTo(surface_, x, y, z);
    }
    if (s_.Settings.Axis) w_.DrawAxisTripod(surface_, false);
    if (s_.Settings.Ruler) w_.DrawRuler(surface_, false);
    w_.SetRecording(true);
}

void TPlotView::ClearDisplay() {
    w_.SetBlackBackground(s_.Settings.BlackBack);
    w_.SetRecording(true);
    w_.Clear(surface_);
    Furniture();
    host_.SurfaceChanged();
}

void TPlotView::Redraw() {
    w_.SetArcTolerance(nc_->DrawTol);
    const int colour = w_.GetColorIndex();
    w_.SetRecording(false);
    w_.SetBlackBackground(s_.Settings.BlackBack);
    w_.Clear(surface_);
    Furniture();
    const bool arrows = s_.Settings.Arrows;
    s_.Settings.Arrows = false;
    w_.SetRecording(true);
    w_.ReplayDisplayList(surface_);
    s_.Settings.Arrows = arrows;
    w_.SetColorIndex(surface_, colour);
    host_.SurfaceChanged();
}

void TPlotView::Resize() {
    scrollX_ = scrollY_ = 0;
    const bool recording = w_.Recording();
    w_.Reset(surface_);
    ApplyWindow();
    w_.SetRecording(recording);
    Redraw();
}

void TPlotView::SelectView(int index) {
    if (index < ViewXY || index > ViewLathe) return;
    view_ = index;
    latheView_ = false;
    w_.SetAxisSwap(false);
    switch (index) {
        case ViewXY: perspective_ = false, eyeX_ = -1000, eyeY_ = -1000, eyeZ_ = 1000; break;
        case ViewXZ: perspective_ = true, eyeX_ = 1000, eyeY_ = 0, eyeZ_ = 0; break;
        case ViewYZ: perspective_ = true, eyeX_ = 0, eyeY_ = -1000, eyeZ_ = 0; break;
        case View3D: perspective_ = true, eyeX_ = -1000, eyeY_ = -1000, eyeZ_ = 1000; break;
        case ViewLathe: perspective_ = false, eyeX_ = -1000, eyeY_ = -1000, eyeZ_ = 1000, latheView_ = true; break;
    }
    s_.ViewIndex = index;
    ApplyWindow();
    Redraw();
}

void TPlotView::GetWindow(double& xmin, double& ymin, double& xmax, double& ymax) const {
    w_.GetWindow(xmin, ymin, xmax, ymax);
}

void TPlotView::SetWorldWindow(double xmin, double ymin, double xmax, double ymax) {
    xmin_ = xmin, ymin_ = ymin, xmax_ = xmax, ymax_ = ymax;
    ApplyWindow();
    w_.GetWindow(xmin_, ymin_, xmax_, ymax_);
    Redraw();
}

void TPlotView::GetEye(double& x, double& y, double& z) const {
    x = eyeX_, y = eyeY_, z = eyeZ_;
}

void TPlotView::SetEye(double x, double y, double z) {
    eyeX_ = x, eyeY_ = y, eyeZ_ = z;
    ApplyWindow();
    Redraw();
}

void TPlotView::BeginZoomWindow() {
    w_.GetWindow(pxmin_, pymin_, pxmax_, pymax_);
    havePrevious_ = true;
    zoomMode_ = true;
}

void TPlotView::Previous() {
    if (!havePrevious_) return;
    double a, b, c, d;
    w_.GetWindow(a, b, c, d);
    xmin_ = pxmin_, ymin_ = pymin_, xmax_ = pxmax_, ymax_ = pymax_;
    pxmin_ = a, pymin_ = b, pxmax_ = c, pymax_ = d;
    scrollX_ = scrollY_ = 0;
    ApplyWindow();
    Redraw();
}

void TPlotView::Pan(int horizontal, int vertical) {
    horizontal = std::clamp(horizontal, -200, 200);
    vertical = std::clamp(vertical, -200, 200);
    double a, b, c, d;
    w_.GetWindow(a, b, c, d);
    const double dx = (c - a) * (horizontal - scrollX_) / 100.0;
    const double dy = (d - b) * (vertical - scrollY_) / 100.0;
    xmin_ = a + dx, xmax_ = c + dx;
    ymin_ = b - dy, ymax_ = d - dy;
    scrollX_ = horizontal;
    scrollY_ = vertical;
    ApplyWindow();
    Redraw();
}

void TPlotView::Wheel(bool up, bool ctrl, int x, int y) {
    double a, b, c, d;
    w_.GetWindow(a, b, c, d);
    const double f = up ? 0.75 : 1.25;
    const double hw = (c - a) / 2 * f, hh = (d - b) / 2 * f;
    if (2 * hw < 0.0005 || 2 * hh < 0.0005) return;
    double cx = (a + c) / 2, cy = (b + d) / 2;
    if (ctrl) w_.DeviceToWorld(x, y, cx, cy);
    scrollX_ = scrollY_ = 0;
    xmin_ = cx - hw, xmax_ = cx + hw, ymin_ = cy - hh, ymax_ = cy + hh;
    ApplyWindow();
    Redraw();
}

void TPlotView::ZoomExtents() {
    const bool stool = s_.Settings.STool;
    s_.Settings.STool = false;
    Rewind();
    nc_->RunForExtents();
    w_.GetWindow(xmin_, ymin_, xmax_, ymax_);
    s_.Settings.STool = stool;
    Rewind();
    ApplyWindow();
    ClearDisplay();
    // The whole program is plotted again in the new window, without stopping
    // at tool changes and as silently as the dry run: unpaced, and without the
    // end-of-program question, whose Yes would wipe the picture just fitted.
    const bool skip = s_.Settings.Skip, silent = nc_->Silent;
    s_.Settings.Skip = true;
    nc_->Silent = true;
    clearOnNextRun_ = false;
    s_.RunState = RsRun;
    StartRun();
    nc_->Silent = silent;
    s_.Settings.Skip = skip;
}

void TPlotView::FitPathIntoView() {
    fitPath_ = false;
    if (w_.ExtentsEmpty()) return;
    double a, b, c, d, x0, y0, x1, y1;
    w_.GetExtentsWindow(0, a, b, c, d);
    w_.GetWindow(x0, y0, x1, y1);
    const double slack = 1e-9 * std::max(x1 - x0, y1 - y0);
    if (a >= x0 - slack && c <= x1 + slack && b >= y0 - slack && d <= y1 + slack) return;
    w_.GetExtentsWindow(0.1, xmin_, ymin_, xmax_, ymax_);
    scrollX_ = scrollY_ = 0;
    ApplyWindow();
    w_.GetWindow(xmin_, ymin_, xmax_, ymax_);
    Redraw();
}

bool TPlotView::AskRestart() {
    // A run to the end shows the whole path before it asks.
    if (fitPath_) FitPathIntoView();
    return host_.AskRestart();
}

void TPlotView::MouseDown(int x, int y, bool left) {
    lastX_ = x, lastY_ = y;
    leftDown_ = left;
    rotated_ = false;
    if (zoomMode_ && left) {
        dragging_ = true;
        bandX1_ = x, bandY1_ = y, bandX2_ = x + 1, bandY2_ = y + 1;
    }
}

platform::TRect TPlotView::RubberBand() const {
    return platform::TRect{std::min(bandX1_, bandX2_), std::min(bandY1_, bandY2_), std::max(bandX1_, bandX2_),
                           std::max(bandY1_, bandY2_)};
}

void TPlotView::MouseMove(int x, int y, bool left) {
    if (dragging_) {
        bandX2_ = x, bandY2_ = y;
        host_.SurfaceChanged();
        return;
    }
    if (!left || !leftDown_ || zoomMode_ || !perspective_) return;
    w_.SetRecording(false);
    rotated_ = true;
    const int dx = x - lastX_, dy = y - lastY_;
    // Only a move in both directions turns the view.
    if (dx == 0 || dy == 0) return;
    Trwindow::RotatePoint(eyeX_, eyeY_, eyeZ_, dx > 0 ? 1 : -1, dy > 0 ? -1 : 1);
    w_.SetPerspective(true, eyeX_, eyeY_, eyeZ_);
    w_.Clear(surface_);
    // The preview block with TOP on its top face, in display inches.
    const double u = 1.0 / w_.GetScale();
    w_.SetColorIndex(surface_, 13);
    const double xs[2] = {-2 * u, 2 * u}, ys[2] = {-u, u}, zs[2] = {0, u};
    for (int k = 0; k < 2; ++k) {
        w_.MoveTo(surface_, xs[0], ys[0], zs[k]);
        w_.LineTo(surface_, xs[1], ys[0], zs[k]);
        w_.LineTo(surface_, xs[1], ys[1], zs[k]);
        w_.LineTo(surface_, xs[0], ys[1], zs[k]);
        w_.LineTo(surface_, xs[0], ys[0], zs[k]);
    }
    for (double px : xs)
        for (double py : ys) {
            w_.MoveTo(surface_, px, py, 0);
            w_.LineTo(surface_, px, py, u);
        }
    w_.MoveTo(surface_, -1.25 * u, 0.5 * u, u);
    w_.LineTo(surface_, -0.75 * u, 0.5 * u, u);
    w_.MoveTo(surface_, -u, 0.5 * u, u);
    w_.LineTo(surface_, -u, -0.5 * u, u);
    w_.DrawArc(surface_, true, 0, 0, 0.5 * u, 0, 0, u, 0);
    w_.MoveTo(surface_, u, -0.5 * u, u);
    w_.LineTo(surface_, u, 0.5 * u, u);
    w_.LineTo(surface_, 1.25 * u, 0.5 * u, u);
    w_.DrawArc(surface_, false, 1.25 * u, 0.25 * u, 0.25 * u, HalfPi, 3 * HalfPi, u, 0);
    w_.LineTo(surface_, u, 0, u);
    w_.DrawAxisTripod(surface_, false);
    if (s_.Settings.Grid) w_.DrawGrid(surface_);
    lastX_ = x, lastY_ = y;
    host_.SurfaceChanged();
}

void TPlotView::MouseUp(int x, int y) {
    leftDown_ = false;
    if (dragging_) {
        dragging_ = false;
        zoomMode_ = false;
        bandX2_ = x, bandY2_ = y;
        scrollX_ = scrollY_ = 0;
        double x1, y1, x2, y2;
        w_.DeviceToWorld(bandX1_, bandY1_, x1, y1);
        w_.DeviceToWorld(bandX2_, bandY2_, x2, y2);
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        if (x2 - x1 > 1e-9 && y2 - y1 > 1e-9) {
            xmin_ = x1, ymin_ = y1, xmax_ = x2, ymax_ = y2;
        }
        ApplyWindow();
        Redraw();
        return;
    }
    if (rotated_) {
        rotated_ = false;
        w_.SetRecording(true);
        Redraw();
    }
}

void TPlotView::StartRun() {
    if (SetupConfirmedCode(s_) == -1) {
        if (!host_.ConfigWarning(PlotConfigWarningText) || SetupConfirmedCode(s_) == -1) {
            fitPath_ = false;
            return;
        }
    }
    if (s_.CurrentLine <= 1) w_.RestartDisplayList();
    if (clearOnNextRun_) {
        clearOnNextRun_ = false;
        ResetDisplay();
        nc_->ResetInterpreter();
        w_.SetRecording(false);
        Furniture();
    }
    w_.SetRecording(true);
    // Only the path counts for the fit of a run to the end, not the furniture.
    if (fitPath_) w_.ResetExtents();
    nc_->RunProgram();
    if (fitPath_ && s_.EndOfProgram) FitPathIntoView();
    fitPath_ = false;
    AfterRun();
}

void TPlotView::AfterRun() {
    host_.SurfaceChanged();
    host_.RunEnded();
    // A close asked for during the run frees the window only now, after its loop.
    if (closing_ && !nc_->Running()) host_.CloseFinished();
}

void TPlotView::Run() {
    if (Running() || closing_) return;
    s_.RunState = RsRun;
    StartRun();
}

void TPlotView::RunToEnd() {
    if (Running() || closing_) return;
    s_.RunState = RsRunToEnd;
    clearOnNextRun_ = true;
    fitPath_ = true;
    nc_->Restart = true;
    s_.CurrentLine = 1;
    StartRun();
}

void TPlotView::SingleBlock() {
    if (Running() || closing_) return;
    if (s_.CurrentLine >= 1 && s_.CurrentLine <= program_.LineCount() && !s_.EndOfProgram) {
        s_.RunState = RsPause;
        StartRun();
        clearOnNextRun_ = false;
    } else {
        stopRequest_ = true;
    }
}

void TPlotView::Pause() { s_.RunState = RsPause; }

void TPlotView::StopRun() {
    s_.RunState = RsStop;
    s_.RunTick();
}

void TPlotView::Rewind() {
    nc_->Rewind();
    stopRequest_ = false;
    clearOnNextRun_ = true;
}

bool TPlotView::RequestClose() {
    closing_ = true;
    s_.RunState = RsStop;
    s_.RunTick();
    nc_->Closing = true;
    w_.SetRecording(false);
    return !nc_->Running();
}

void TPlotView::RunPlotCommand(unsigned command) {
    switch (command) {
        case 4: BeginZoomWindow(); break;
        case 5: ZoomExtents(); break;
        case 9: Previous(); break;
        case 15: ClearDisplay(); break;
        case 1: case 3: case 6: case 7: case 8: case 10: case 11: case 12: case 13: case 14: case 16: case 17:
            if (OnCommand) OnCommand(command);
            break;
        default: break;
    }
}

std::string TPlotView::SolidsCheck() const {
    if (s_.Motion.Records() == 0)
        return "File Must be Plotted First,\r\nWith a complete-accurate operation list\r\n";
    if (s_.Operations.Slot(1).Empty()) return "No Operations Have Been defined";
    return "";
}

std::vector<TTimeBar> TPlotView::TimeBars() const {
    std::vector<TTimeBar> bars;
    int previous = 0;
    for (size_t i = 1; i < s_.Tools.size(); ++i) {
        const TToolListEntry& e = s_.Tools[i];
        if (!bars.empty() && e.ToolNumber == previous) {
            bars.back().Minutes += e.ToolTime;
        } else {
            bars.push_back({"T" + std::to_string(e.ToolNumber), e.ToolTime,
                            bars.size() % 2 == 0 ? ColorOfIndex(9) : ColorOfIndex(10)});
        }
        previous = e.ToolNumber;
    }
    return bars;
}

void TPlotView::ReplayOnto(TPlotCanvas& device, double penWidthWorld) {
    // A second drawing object reads the same display list; ours writes out first.
    w_.ReopenDisplayList();
    Trwindow clone;
    clone.Reset(device);
    clone.SetFolder(w_.GetFolder());
    clone.SetDisplayListName(w_.GetDisplayListName());
    clone.OpenDisplayList();
    clone.SetRecording(false);
    clone.SetBlackBackground(w_.BlackBackground());
    const platform::TRect r = device.ClipRect();
    clone.SetAspect(std::max(1, r.Right - r.Left), std::max(1, r.Bottom - r.Top));
    clone.SetPerspective(perspective_, eyeX_, eyeY_, eyeZ_);
    clone.SetAxisSwap(latheView_);
    clone.SetWindow(xmin_, ymin_, xmax_, ymax_);
    clone.SetViewport(device);
    clone.Clear(device);
    if (penWidthWorld > 0) clone.SetPenWidthWorld(device, penWidthWorld);
    clone.ReplayDisplayList(device);
}

void TPlotView::SetPathColor(int index) { w_.SetColorIndex(surface_, index); }

std::string TPlotView::BuildWorkOffsetBlocks(const std::array<std::array<double, 7>, 7>& offsets) {
    static const char* letters[6] = {" X", " Y", " Z", " A", " B", " C"};
    std::string text;
    for (int n = 1; n <= 6; ++n) {
        text += "G90 G10 L2 P" + std::to_string(n);
        for (int a = 0; a < 6; ++a) {
            std::string v;
            FormatReal(true, v, offsets[size_t(n)][size_t(a + 1)]);
            text += letters[a] + v;
        }
        text += "\r\n";
    }
    return text;
}

// ---- 3-D view set-up -----------------------------------------------------------

double TEyeSetup::Distance() const { return std::sqrt(X * X + Y * Y + Z * Z); }

void TEyeSetup::ToSpherical(double& d, double& azimuth, double& polar) const {
    d = Distance();
    azimuth = VectorAngle(X, Y);
    if (azimuth == NoValue) azimuth = 0;
    polar = NearZero(d) ? 0 : ArcCosChecked(Z / d);
}

void TEyeSetup::FromSpherical(double d, double azimuth, double polar) {
    X = d * std::sin(polar) * std::cos(azimuth);
    Y = d * std::sin(polar) * std::sin(azimuth);
    Z = d * std::cos(polar);
}

void TEyeSetup::Spin(int up, int right, double step) {
    double d, a, p;
    ToSpherical(d, a, p);
    p += up * step * DegToRad;
    a += right * step * DegToRad;
    FromSpherical(d, a, p);
}

void TEyeSetup::Nearer() {
    double d, a, p;
    ToSpherical(d, a, p);
    FromSpherical(d * 0.9, a, p);
}

void TEyeSetup::Farther() {
    double d, a, p;
    ToSpherical(d, a, p);
    FromSpherical(d * 1.1, a, p);
}

void TEyeSetup::Default() { FromSpherical(86.603, 3.927, 0.956); }

void TEyeSetup::Preset(const std::string& name) {
    double x = -50, y = -50, z = 50;
    if (name == "Right Side") x = 50, y = 0, z = 0;
    else if (name == "Left Side") x = -50, y = 0, z = 0;
    else if (name == "Front") x = 0, y = 50, z = 0;
    else if (name == "Back") x = 0, y = -50, z = 0;
    else if (name == "Top") x = 0, y = 0, z = 50;
    X = x, Y = y, Z = z;
    double d, a, p;
    ToSpherical(d, a, p);
    FromSpherical(d, a, p);
}

}  // namespace nv

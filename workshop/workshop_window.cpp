#include "workshop/workshop_window.h"

#include <algorithm>
#include <cmath>

#include "controls/core/ui_store.h"
#include "controls/fields/ui_component_state.h"
#include "controls/fields/ui_menu_mru.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "platform/base/virtual_keys.h"
#include "platform/gui/application.h"
#include "platform/gui/menu.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tool_bar.h"
#include "platform/gui/print_job.h"
#include "plotter/canvas_plot_surface.h"
#include "shell/core/shared_vars.h"
#include "workshop/workshop_commands.h"

namespace nv {

using namespace platform;

// The prompt panel above the status bar: aqua, a bold font of 15 pixels.
class TPromptPanel : public TWinControl {
public:
    explicit TPromptPanel(TWinControl* parent) : TWinControl(parent) {
        SetParentControl(parent);
        SetBounds(0, 0, 200, 22);
        SetAlign(TAlign::alBottom);
        SetVisible(true);
        SetColor(clAqua);
    }
    void SetText(const std::string& text) {
        text_ = text;
        Invalidate();
    }
    const std::string& Text() const { return text_; }
    void WndProc(Msg& msg) override {
        if (msg.id != WM_PAINT) {
            TWindow::WndProc(msg);
            return;
        }
        TCanvas& c = PaintCanvas();
        c.FillRect(ClientRect(), clAqua);
        TFont f;
        f.SetName("MS Sans Serif");
        f.SetHeight(-15);
        f.SetStyle(fsBold);
        c.SetFont(f);
        c.Brush().Style = TBrushStyle::bsClear;
        c.TextOut(4, 2, text_);
        c.Brush().Style = TBrushStyle::bsSolid;
    }

private:
    std::string text_;
};

// The drawing area: shows the bitmap the drawing object draws into, with the
// rubber band on top, and hands the mouse and the scroll bars to the window.
class TWorkshopDisplay : public TWinControl {
public:
    TWorkshopDisplay(TArtWorkshop& w) : TWinControl(&w, WS_HSCROLL | WS_VSCROLL), w_(w) {
        SetParentControl(&w);
        SetAlign(TAlign::alClient);
        SetVisible(true);
        SetColor(clBlack);
        for (int bar : {SB_HORZ, SB_VERT}) {
            SetScrollRange(bar, -200, 200, false);
            SetScrollPos(bar, 0, false);
        }
    }
    void WndProc(Msg& msg) override {
        const int x = LoSigned(uintptr_t(msg.lParam)), y = HiSigned(uintptr_t(msg.lParam));
        const bool shift = (msg.wParam & MK_SHIFT) != 0;
        switch (msg.id) {
            case WM_ERASEBKGND: msg.result = 1; return;
            case WM_PAINT: {
                TCanvas& c = PaintCanvas();
                const TBitmap& b = w_.bitmap_;
                TRect r = IntersectRect(PaintRect(), TRect{0, 0, b.Width(), b.Height()});
                if (!r.IsEmpty()) c.CopyRect(r, b, r);
                w_.PaintBand(c);
                return;
            }
            case WM_SIZE:
                TWindow::WndProc(msg);
                w_.Sized();
                return;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                SetFocus();
                w_.MouseDown(0, x, y, shift);
                return;
            case WM_RBUTTONDOWN:
            case WM_RBUTTONDBLCLK: w_.MouseDown(1, x, y, shift); return;
            case WM_MBUTTONDOWN:
            case WM_MBUTTONDBLCLK: w_.MouseDown(2, x, y, shift); return;
            case WM_LBUTTONUP: w_.MouseUp(0, x, y); return;
            case WM_RBUTTONUP: w_.MouseUp(1, x, y); return;
            case WM_MBUTTONUP: w_.MouseUp(2, x, y); return;
            case WM_MOUSEMOVE: w_.MouseMove(x, y); return;
            case WM_KEYDOWN:
                if (msg.wParam == VK_ESCAPE) {
                    w_.CancelMode();
                    msg.result = kKeyConsumed;
                    return;
                }
                TWindow::WndProc(msg);
                return;
            case WM_HSCROLL:
            case WM_VSCROLL:
                // The pan waits for the end of the scroll-bar interaction.
                PanScrollMessage(*this, msg, 1, 5, WM_WORKSHOP_PAN, w_.panPosted_);
                return;
            case WM_WORKSHOP_PAN:
                w_.panPosted_ = false;
                w_.view_.Pan(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
                w_.ApplyView();
                return;
            default: TWindow::WndProc(msg); return;
        }
    }

private:
    TArtWorkshop& w_;
};

namespace {

constexpr const char* kRecentSection = "TArtWorkshop.UiMenuMRU1.Items";

// Earlier versions kept the recent files in the main settings file: a store
// without a list of its own takes that one over.
void AdoptEarlierRecentFiles(TUiIniFileStore& store, const std::string& mainIni) {
    if (mainIni.empty()) return;
    const IniDocument old = IniFile(mainIni).Load();
    if (!old.SectionExists(kRecentSection)) return;
    store.Open();
    try {
        if (!store.ValueExists(kRecentSection, "Count"))
            for (const auto& [key, value] : old.Values(kRecentSection)) store.WriteString(kRecentSection, key, value);
    } catch (...) {
        store.Close();
        throw;
    }
    store.Close();
}

}  // namespace

TArtWorkshop::TArtWorkshop() : bitmap_(1, 1), store_(std::make_unique<TUiIniFileStore>()) {
    SetName("ArtWorkshop");
    SetCaption("Geometry Workshop");
    // The form keeps the face colour: its tool bar and status bar show through
    // to it (a black form would hide their captions); the drawing area is black or white.
    SetBounds(40, 40, 900, 640);
    drawing_ = std::make_unique<Trwindow>();
    drawing_->SetRecording(false);
    drawing_->SetBlackBackground(true);
    surface_ = std::make_unique<TCanvasPlotSurface>(bitmap_.Canvas(), 96);
    info_ = std::make_unique<TInfoDlg>();
    RegisterWorkshopWindowCommands(*this, commands_);
    menu_ = std::make_unique<TMainMenu>();
    BuildMenus();
    GuardedCall([this] { AdoptEarlierRecentFiles(*store_, MainIniPath); });
    recent_ = new TUiMenuMRU(this);
    recent_->SetName("UiMenuMRU1");
    recent_->BeginLoading();
    recent_->SetMaxItems(12);
    recent_->SetMenuItem(SubMenu("&File/Recent Files"));
    recent_->SetStore(store_.get());
    recent_->EndLoading();
    state_ = new TUiComponentState(this);
    state_->BeginLoading();
    state_->SetSection("TArtWorkshop");
    state_->SetStorage(store_.get());
    state_->SetStoredProperties({"UiMenuMRU1.Items"});
    state_->EndLoading();
    for (const auto& built : OnMenusBuilt) built();
    new TMenuBarControl(this, this, *menu_);
    toolBar_ = new TToolBar(this, this);
    toolBar_->SetAlign(TAlign::alTop);
    for (const auto& slot : commands_.OnBar(TCommandBar::ButtonBar))
        if (slot.Button) toolBar_->AddButton(slot.Button->Caption, slot.Button->Hint, Item(slot.Command->Id));
    statusBar_ = new TStatusBar(this, this);
    statusBar_->SetAlign(TAlign::alBottom);
    statusBar_->SetPanelCount(3, 200, 50);
    prompt_ = new TPromptPanel(this);
    display_ = new TWorkshopDisplay(*this);
    popup_ = std::make_unique<TPopupMenu>();
    // The pop-up calls View > Redraw "Refresh"; its own item runs the same command.
    popupOwn_ = std::make_unique<TMainMenu>();
    TMenuItem& refresh = popupOwn_->AddMenu("Display").Add("Refresh", [this] { Item("view.redraw")->Click(); });
    for (const char* id : {"view.default", "view.extents", "view.previous", "", "view.zoom", "view.zoom_out"})
        popupItems_.push_back(*id ? Item(id) : &refresh);
    popup_->SetItems(popupItems_);
    popup_->OnPopup = [this] { CancelMode(); };
    // While a command waits the right button cancels it; the menu stays shut.
    popup_->CanPopup = [this] { return !busy_ && !waitingForPick_ && band_ == bandNone; };
    popup_->AttachTo(*display_);
    OnCloseQuery = [this](int) { return CloseQuery(); };
    OnEscape = [this] {
        CancelMode();
        return true;
    };
    drawing_->SetFolder(".");
    PrepareView();
    drawing_->Clear(*surface_);
    DoCreate();
}

TArtWorkshop::~TArtWorkshop() {
    DoDestroy();
    // The controls go first: their handlers reach into the window.
    DestroyComponents();
}

TMenuItem* TArtWorkshop::SubMenu(const std::string& path) {
    for (auto& [p, item] : subMenus_)
        if (p == path) return item;
    return nullptr;
}

void TArtWorkshop::SaveState() {
    GuardedCall([this] { state_->SaveState(); });
}

TWinControl& TArtWorkshop::Display() { return *display_; }

TMenuItem* TArtWorkshop::Item(const std::string& id) {
    for (auto& [itemId, item] : items_)
        if (itemId == id) return item;
    return nullptr;
}

void TArtWorkshop::BuildMenus() {
    for (const std::string& caption : commands_.Menus()) {
        TMenuItem& m = menu_->AddMenu(caption);
        BuildMenu(m, caption);
        m.OnPopup = [this, caption] { MenuOpening(caption); };
    }
    UpdateCommandStates();
}

void TArtWorkshop::BuildMenu(TMenuItem& menu, const std::string& path) {
    std::vector<std::string> subsDone;
    const std::string prefix = path + "/";
    for (const TCommand& c : commands_.Commands()) {
        if (c.Menu == path) {
            if (c.SeparatorBefore) menu.AddSeparator();
            const std::string id = c.Id;
            TMenuItem& item = menu.Add(c.Caption, [this, id] { RunCommand(id); }, c.Shortcut);
            item.SetVisible(c.Visible);
            if (c.Checked) item.SetChecked(c.Checked());
            items_.push_back({c.Id, &item});
        } else if (c.Menu.compare(0, prefix.size(), prefix) == 0) {
            // A sub-menu shows where its first command was registered.
            std::string sub = c.Menu.substr(0, c.Menu.find('/', prefix.size()));
            if (std::find(subsDone.begin(), subsDone.end(), sub) != subsDone.end()) continue;
            subsDone.push_back(sub);
            TMenuItem& subMenu = menu.AddSubMenu(sub.substr(prefix.size()));
            subMenus_.push_back({sub, &subMenu});
            BuildMenu(subMenu, sub);
        }
    }
}

void TArtWorkshop::MenuOpening(const std::string&) {
    CancelMode();
    UpdateCommandStates();
}

void TArtWorkshop::UpdateCommandStates() {
    for (auto& [id, item] : items_) item->SetEnabled(commands_.Enabled(id));
}

bool TArtWorkshop::RunCommand(const std::string& id) {
    if (!commands_.Enabled(id)) return false;
    const TCommand* c = commands_.Find(id);
    if (c->Run) GuardedCall(c->Run);
    UpdateCommandStates();
    return true;
}

void TArtWorkshop::PrepareShow() {
    readoutOff_ = false;
    shown_ = true;
    Realign();
    drawing_->SetArcTolerance(DrawTol);
    view_.Extents(model_);  // an empty drawing keeps the view
    ApplyView();
}

int TArtWorkshop::Execute() {
    PrepareShow();
    return ShowModal();
}

bool TArtWorkshop::CloseQuery() {
    CancelMode();
    if (shown_ && model_.Modified()) {
        const int answer = MessageDlg("Save Changes to Geometry", MsgDlgType::mtConfirmation, mbYesNoCancel);
        if (answer == mrCancel) return false;
        if (answer == mrYes && !SaveDrawing()) return false;
    }
    shown_ = false;
    readoutOff_ = true;
    view_.Extents(model_);
    return true;
}

bool TArtWorkshop::SaveDrawing() {
    const TCommand* save = commands_.Find("file.save_dxf");
    if (!save || !save->Runnable()) {
        MessageDlg("The drawing cannot be saved: DXF files are not available in this build", MsgDlgType::mtError,
                   mbOK);
        return false;
    }
    RunCommand("file.save_dxf");
    return !model_.Modified();
}

// ---- Services -------------------------------------------------------------------

void TArtWorkshop::ShowPrompt(const std::string& text) {
    prompt_->SetText(text);
    if (TApplication* app = TApplication::Instance()) app->ProcessMessages();
}

std::string TArtWorkshop::PromptText() const { return prompt_->Text(); }

bool TArtWorkshop::Wait(const std::function<bool()>& done) {
    TApplication* app = TApplication::Instance();
    if (!app) return done();
    waits_.push_back(&done);
    while (!done()) app->ProcessUntil(done, 200);
    waits_.pop_back();
    return true;
}

bool TArtWorkshop::WaitForPoint(double& x, double& y) {
    const bool wasBusy = busy_;
    busy_ = true;
    bool result = false;
    for (;;) {
        mouseWentDown_ = false;
        Wait([this] { return mouseWentDown_; });
        if (lastButton_ == 2) continue;
        if (lastButton_ == 1) break;
        drawing_->DeviceToWorld(mouseX_, mouseY_, x, y);
        lastClickX_ = x;
        lastClickY_ = y;
        // The press holds the button until its release arrives.
        Wait([this] { return !buttonHeld_; });
        result = true;
        break;
    }
    busy_ = wasBusy;
    return result;
}

bool TArtWorkshop::WaitForPick(tgEntity& entity, int& index) {
    waitingForPick_ = true;
    Wait([this] { return !waitingForPick_ || cancel_; });
    if (cancel_ || pickedIndex_ < 0 || pickedIndex_ >= model_.Count()) {
        waitingForPick_ = false;
        return false;
    }
    index = pickedIndex_;
    model_.SetSelected(index, false);
    entity = model_.Entity(index);
    Redraw();
    return true;
}

double TArtWorkshop::PickZoneWorld() const { return PickZone / drawing_->GetScale(); }

bool TArtWorkshop::PickEntity(int& index, bool toggle, double x, double y) {
    index = model_.PickCandidate(x, y, PickZoneWorld());
    if (index < 0) return false;
    if (toggle) {
        model_.SetSelected(index, !model_.IsSelected(index));
        Redraw();
    }
    return true;
}

bool TArtWorkshop::Drag(TBand shape, double& ax, double& ay, double& bx, double& by, bool anchorFromMouse) {
    const bool wasBusy = busy_;
    busy_ = true;
    anchorFromMouse_ = anchorFromMouse;
    if (!anchorFromMouse) {
        drawing_->WorldToDevice(ax, ay, anchorX_, anchorY_);
        mouseX_ = anchorX_;
        mouseY_ = anchorY_;
    }
    cancel_ = false;
    band_ = shape;
    Wait([this] { return band_ == bandNone; });
    busy_ = wasBusy;
    if (lastButton_ == 1 || cancel_) return false;
    if (anchorFromMouse) drawing_->DeviceToWorld(anchorX_, anchorY_, ax, ay);
    drawing_->DeviceToWorld(mouseX_, mouseY_, bx, by);
    return true;
}

bool TArtWorkshop::DragRectangle(double& ax, double& ay, double& bx, double& by, bool anchorFromMouse) {
    return Drag(bandRectangle, ax, ay, bx, by, anchorFromMouse);
}

bool TArtWorkshop::DragLine(double& ax, double& ay, double& bx, double& by, bool anchorFromMouse) {
    return Drag(bandLine, ax, ay, bx, by, anchorFromMouse);
}

bool TArtWorkshop::DragCircle(double& radius, double cx, double cy) {
    int x0, y0, x1, y1;
    drawing_->WorldToDevice(0, 0, x0, y0);
    drawing_->WorldToDevice(radius, 0, x1, y1);
    bandRadius_ = std::abs(x1 - x0);
    double ax = cx, ay = cy, bx, by;
    if (!Drag(bandCircle, ax, ay, bx, by, false)) return false;
    double wx0, wy0, wx1, wy1;
    drawing_->DeviceToWorld(0, 0, wx0, wy0);
    drawing_->DeviceToWorld(bandRadius_, 0, wx1, wy1);
    radius = std::fabs(wx1 - wx0);
    return true;
}

void TArtWorkshop::CancelMode() {
    if (band_ != bandNone) display_->Invalidate();
    band_ = bandNone;
    mouseWentDown_ = true;
    buttonHeld_ = false;
    lastButton_ = 1;
    drawingLoop_ = false;
    cancel_ = true;
}

// ---- Mouse ----------------------------------------------------------------------

void TArtWorkshop::MouseDown(int button, int x, int y, bool shift) {
    mouseWentDown_ = true;
    lastButton_ = button;
    if (button == 1) return;
    buttonHeld_ = true;
    pickedIndex_ = -1;
    if (!busy_ && !waitingForPick_ && !shift && model_.SelectedCount() > 0) {
        model_.DeselectAll();
        Redraw();
    }
    if (band_ == bandNone) {
        mouseX_ = x;
        mouseY_ = y;
        return;
    }
    if (anchorFromMouse_) {
        anchorX_ = mouseX_ = x;
        anchorY_ = mouseY_ = y;
    }
    buttonHeld_ = true;
    endX_ = anchorX_ + 1;
    endY_ = anchorY_ + 1;
    display_->Invalidate();
}

void TArtWorkshop::MouseMove(int x, int y) {
    if (!readoutOff_) {
        double wx, wy;
        drawing_->DeviceToWorld(x, y, wx, wy);
        statusBar_->SetPanelText(2, "X" + FloatToStrF(wx, FloatFormat::ffFixed, 15, 4, '.') + ", Y" +
                                        FloatToStrF(wy, FloatFormat::ffFixed, 15, 4, '.'));
    }
    if (band_ == bandNone || !buttonHeld_) return;
    if (band_ == bandCircle) bandRadius_ = int(std::lround(std::hypot(x - anchorX_, y - anchorY_)));
    else {
        endX_ = x;
        endY_ = y;
    }
    display_->Invalidate();
}

void TArtWorkshop::MouseUp(int button, int x, int y) {
    buttonHeld_ = false;
    if (band_ != bandNone) {
        mouseX_ = x;
        mouseY_ = y;
        band_ = bandNone;
        lastButton_ = button;
        display_->Invalidate();
        return;
    }
    if (button == 1) return;
    drawing_->DeviceToWorld(x, y, lastClickX_, lastClickY_);
    if (busy_) return;
    int index;
    if (PickEntity(index, !waitingForPick_, lastClickX_, lastClickY_)) {
        pickedIndex_ = index;
        DrawEntity(model_.Entity(index), TColor(GColor));
    }
    waitingForPick_ = false;
}

std::string TArtWorkshop::ReadoutText() const { return statusBar_->PanelText(2); }

void TArtWorkshop::PaintBand(TCanvas& c) {
    if (band_ == bandNone || !buttonHeld_) return;
    const bool black = drawing_->BlackBackground();
    c.Pen().Mode = black ? TPenMode::pmXor : TPenMode::pmNotXor;
    c.Pen().Color = black ? clWhite : clBlack;
    c.Pen().Style = TPenStyle::psSolid;
    c.Pen().Width = 1;
    c.Brush().Style = TBrushStyle::bsClear;
    switch (band_) {
        case bandRectangle:
            c.Polyline({{anchorX_, anchorY_}, {anchorX_, endY_}, {endX_, endY_}, {endX_, anchorY_}, {anchorX_, anchorY_}});
            break;
        case bandLine:
            c.MoveTo(anchorX_, anchorY_);
            c.LineTo(endX_, endY_);
            break;
        case bandCircle:
            c.Ellipse(anchorX_ - bandRadius_, anchorY_ - bandRadius_, anchorX_ + bandRadius_ + 1,
                      anchorY_ + bandRadius_ + 1);
            break;
        default: break;
    }
    c.Pen().Mode = TPenMode::pmCopy;
    c.Brush().Style = TBrushStyle::bsSolid;
}

// ---- Drawing --------------------------------------------------------------------

void TArtWorkshop::Sized() {
    const int w = std::max(1, display_->ClientWidth()), h = std::max(1, display_->ClientHeight());
    bitmap_.SetSize(w, h);
    display_->SetScrollPos(SB_HORZ, 0);
    display_->SetScrollPos(SB_VERT, 0);
    view_.SetWindow(view_.Window());
    Redraw();
}

void TArtWorkshop::PrepareView() {
    drawing_->SetBlackBackground(GBlackBack);
    drawing_->Reset(*surface_);
    drawing_->SetAspect(bitmap_.Width(), bitmap_.Height());
    const TWorldWindow& w = view_.Window();
    drawing_->SetWindow(w.XMin, w.YMin, w.XMax, w.YMax);
    drawing_->SetViewport(*surface_);
}

void TArtWorkshop::ApplyView() {
    if (display_) {
        if (display_->GetScrollPos(SB_HORZ) != view_.ScrollX()) display_->SetScrollPos(SB_HORZ, view_.ScrollX());
        if (display_->GetScrollPos(SB_VERT) != view_.ScrollY()) display_->SetScrollPos(SB_VERT, view_.ScrollY());
    }
    Redraw();
}

void TArtWorkshop::Redraw() {
    PrepareView();
    drawing_->Clear(*surface_);
    PaintDrawing(*drawing_, *surface_, true);
    if (display_) display_->Invalidate();
}

void TArtWorkshop::PaintDrawing(Trwindow& w, TCanvasPlotSurface& c, bool marks) {
    if (axis_) w.DrawAxisTripod(c, false);
    for (const tgEntity& e : model_.Entities())
        if (!(hideSelected_ && e.Selected())) PaintEntity(w, c, e, TColor(GColor), marks);
    constexpr double kFullTurn = 6.283185307179586;
    const double r = toolImage_ && ToolImageRadius ? ToolImageRadius() : 0;
    for (const tgEntity& e : toolPath_) {
        PaintEntity(w, c, e, TColor(TpColor), marks);
        if (!(r > 0)) continue;
        double x, y, z;
        if (e.IsArc()) {
            e.StartpointXYZ(x, y, z);
            w.DrawArc(c, true, x, y, r, 0, kFullTurn, 0, 0);
        }
        if (e.IsDefined()) {
            e.EndpointXYZ(x, y, z);
            w.DrawArc(c, true, x, y, r, 0, kFullTurn, 0, 0);
        }
    }
}

void TArtWorkshop::DrawEntity(const tgEntity& e, TColor colour) {
    PaintEntity(*drawing_, *surface_, e, colour, true);
    if (display_) display_->Invalidate();
}

void TArtWorkshop::PaintEntity(Trwindow& w, TCanvasPlotSurface& c, const tgEntity& e, TColor colour, bool marks) {
    c.SetPenMode(TPlotPenMode::Copy);
    c.SetPenColor(colour);
    c.SetPenStyle(TPlotPenStyle::Solid);
    switch (e.Kind()) {
        case tgPoint: w.DrawCross(c, e.X(), e.Y(), e.Z()); break;
        case tgLine:
            w.MoveTo(c, e.X(), e.Y(), e.Z());
            w.LineTo(c, e.XE(), e.YE(), e.ZE());
            break;
        case tgArc: w.DrawArc(c, e.CCW(), e.X(), e.Y(), e.R(), e.SA(), e.FA(), e.Z(), 0); break;
        default: break;
    }
    if (marks && e.Selected()) Marks(e);
}

TPrintSpooler& TArtWorkshop::PrintSpooler() {
    if (spooler_) return *spooler_;
    if (!ownSpooler_) ownSpooler_ = std::make_unique<TPrintSpooler>();
    return *ownSpooler_;
}

void TArtWorkshop::PrintView(TPrintJob& job) {
    // The page shows the display's window at the page's aspect, in the
    // printer's line width; no selection marks.
    TCanvasPlotSurface c(job.Canvas(), job.PixelsPerInch());
    Trwindow w;
    w.SetRecording(false);
    w.SetBlackBackground(false);
    w.SetArcTolerance(DrawTol);
    w.Reset(c);
    w.SetAspect(job.PageWidth(), job.PageHeight());
    w.SetPerspective(false, 0, 0, 0);
    const TWorldWindow& v = view_.Window();
    w.SetWindow(v.XMin, v.YMin, v.XMax, v.YMax);
    w.SetViewport(c);
    c.SetPenMode(TPlotPenMode::Copy);
    w.SetPenWidthWorld(c, (double(PrintLineWidth) - 1) / 64);
    PaintDrawing(w, c, false);
}

void TArtWorkshop::Marks(const tgEntity& e) {
    std::vector<std::pair<double, double>> at;
    double x, y, z;
    if (e.IsPoint()) at.push_back({e.X(), e.Y()});
    if (e.IsLine() || e.IsArc()) {
        e.StartpointXYZ(x, y, z);
        at.push_back({x, y});
    }
    if (e.IsArc()) {
        e.MidpointXYZ(x, y, z);
        at.push_back({x, y});
    }
    if (e.IsLine() || e.IsArc()) {
        e.EndpointXYZ(x, y, z);
        at.push_back({x, y});
    }
    TCanvasPlotSurface& c = *surface_;
    for (auto [wx, wy] : at) {
        int X, Y;
        drawing_->WorldToDevice(wx, wy, X, Y);
        // A pure blue square with corners 3 pixels off, outlined by the pen.
        c.FillRect(TRect{X - 3, Y - 3, X + 3, Y + 3}, TColor(0xFF0000));
        c.MoveTo(X - 3, Y - 3);
        c.LineTo(X + 3, Y - 3);
        c.LineTo(X + 3, Y + 3);
        c.LineTo(X - 3, Y + 3);
        c.LineTo(X - 3, Y - 3);
    }
}

void TArtWorkshop::Report(const TWorkshopMessage& m) {
    if (m.Kind == TWorkshopMessage::Error) MessageDlg(m.Text, MsgDlgType::mtError, mbOK);
    else if (m.Kind == TWorkshopMessage::Information) MessageDlg(m.Text, MsgDlgType::mtInformation, mbOK);
}

}  // namespace nv

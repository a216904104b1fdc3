#include "plotter/plot_window.h"

#include <algorithm>

#include "platform/base/message_box.h"
#include "platform/gui/application.h"
#include "platform/gui/common_dialogs.h"
#include "plotter/core/plot_helpers.h"
#include "plotter/error_dlg.h"
#include "plotter/plot_dialogs.h"
#include "platform/base/exception.h"

namespace nv {

using namespace platform;

namespace {

constexpr uintptr_t kRunTimer = 1;

// The number prompt on the platform's input box and warning box.
class BoxPrompt : public TInputHost {
public:
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& text) override {
        return platform::InputQuery(caption, prompt, text);
    }
    void Warning(const std::string& text) override { MessageDlg(text, MsgDlgType::mtWarning, mbOK); }
};

}  // namespace

TPlotWindow::TPlotWindow(TWinControl* parent, TProgramSource& program, TErrorDlg* errorDialog)
    : TWinControl(nullptr, WS_HSCROLL | WS_VSCROLL), bitmap_(1, 1), errorDialog_(errorDialog) {
    SetColor(clWhite);
    if (parent) {
        SetParentControl(parent);
        SetAlign(TAlign::alClient);
    }
    surface_ = std::make_unique<TCanvasPlotSurface>(bitmap_.Canvas(), 96);
    prompt_ = std::make_unique<BoxPrompt>();
    view_ = std::make_unique<TPlotView>(static_cast<TPlotViewHost&>(*this), program, *surface_);
    for (int bar : {SB_HORZ, SB_VERT}) {
        SetScrollRange(bar, -200, 200, false);
        SetScrollPos(bar, 0, false);
    }
    view_->OnCommand = [this](unsigned command) { HandleCommand(command); };
    if (errorDialog_) errorDialog_->OnReplaceLine = [this](int line, const std::string& text) {
        if (OnReplaceLine) OnReplaceLine(line, text);
    };
}

TPlotWindow::~TPlotWindow() { KillTimer(kRunTimer); }

void TPlotWindow::SetRunSpeed(int speed) {
    view_->SetRunSpeed(speed);
    KillTimer(kRunTimer);
    if (speed > 0 && speed < 100) SetTimer(kRunTimer, view_->State().TimerInterval());
}

void TPlotWindow::HandleCommand(unsigned command) {
    TPlotState& s = view_->State();
    switch (command) {
        case 6:
            ShowPlotOptions(s);
            // Whatever the answer: repainted, and the run speed applied again.
            SetRunSpeed(s.GetRunSpeed());
            view_->Redraw();
            break;
        case 7:
            MessageDlg(TimeGraphText(fileName_, view_->TimeBars(), s.FinishedTime), MsgDlgType::mtInformation, mbOK);
            break;
        case 10:
            if (!readout_) readout_ = std::make_unique<TReadoutForm>();
            readout_->SetShown(!readout_->Shown());
            ReadoutChanged();
            break;
        case 13: {
            std::string file;
            if (!SaveFileDialog("Output DXF File", "", "DXF FIle|*.DXF|Motion File|*.LOG", "DXF", "", file)) break;
            try {
                view_->OpenPathDxf(file);
            } catch (const platform::Exception& e) {
                ErrorBox(e.Message());
            }
            break;
        }
        case 16: {
            TEyeSetup eye;
            view_->GetEye(eye.X, eye.Y, eye.Z);
            if (Show3DViewSetup(eye)) view_->SetEye(eye.X, eye.Y, eye.Z);
            break;
        }
        case 17: {
            int index = view_->Drawing().GetColorIndex();
            if (ChooseStandardColor(index)) view_->SetPathColor(index);
            break;
        }
        default: break;
    }
}

void TPlotWindow::ReadoutChanged() {
    if (readout_ && readout_->Shown()) readout_->Update(view_->State().ReadoutTexts());
}

void TPlotWindow::SurfaceChanged() {
    if (!view_) return;  // the view being made
    // Zooms and views put the scroll bars back to the middle.
    if (GetScrollPos(SB_HORZ) != view_->ScrollX()) SetScrollPos(SB_HORZ, view_->ScrollX());
    if (GetScrollPos(SB_VERT) != view_->ScrollY()) SetScrollPos(SB_VERT, view_->ScrollY());
    Invalidate();
}

void TPlotWindow::PumpMessages() {
    if (TApplication* app = TApplication::Instance()) app->ProcessMessages();
}

void TPlotWindow::ErrorBox(const std::string& text) { MessageDlg(text, MsgDlgType::mtError, mbOK); }

bool TPlotWindow::AskRestart() {
    return MessageDlg("End of Program, Restart?", MsgDlgType::mtInformation, mbYesNo) == mrYes;
}

TErrorDialogHost* TPlotWindow::ErrorHost() { return errorDialog_; }
TInputHost* TPlotWindow::Prompt() { return prompt_.get(); }

void TPlotWindow::Sized() {
    const int w = std::max(1, ClientWidth()), h = std::max(1, ClientHeight());
    bitmap_.SetSize(w, h);
    SetScrollPos(SB_HORZ, 0);
    SetScrollPos(SB_VERT, 0);
    view_->Resize();
}

void TPlotWindow::Paint() {
    TCanvas& c = PaintCanvas();
    // Only the exposed part is copied; the picture is already in the bitmap.
    TRect r = IntersectRect(PaintRect(), TRect{0, 0, bitmap_.Width(), bitmap_.Height()});
    if (!r.IsEmpty()) c.CopyRect(r, bitmap_, r);
    if (view_->Dragging()) {
        TRect band = view_->RubberBand();
        c.Pen().Mode = TPenMode::pmXor;
        c.Pen().Color = clWhite;
        c.Pen().Style = TPenStyle::psSolid;
        c.Brush().Style = TBrushStyle::bsClear;
        c.Rectangle(band);
        c.Pen().Mode = TPenMode::pmCopy;
        c.Brush().Style = TBrushStyle::bsSolid;
    }
}

void TPlotWindow::WndProc(Msg& msg) {
    const int x = LoSigned(uintptr_t(msg.lParam)), y = HiSigned(uintptr_t(msg.lParam));
    switch (msg.id) {
        case WM_ERASEBKGND: msg.result = 1; return;
        case WM_PAINT: Paint(); return;
        case WM_SIZE:
            TWindow::WndProc(msg);
            Sized();
            return;
        case WM_TIMER:
            if (msg.wParam == kRunTimer) view_->Tick();
            return;
        case WM_LBUTTONDOWN:
            SetFocus();
            view_->MouseDown(x, y, true);
            return;
        case WM_MOUSEMOVE: view_->MouseMove(x, y, (msg.wParam & MK_LBUTTON) != 0); return;
        case WM_LBUTTONUP: view_->MouseUp(x, y); return;
        case WM_MOUSEWHEEL: {
            TPoint p = ScreenToClient(TPoint{x, y});
            const int delta = int16_t(HiSigned(msg.wParam));
            view_->Wheel(delta > 0, (LoWord(msg.wParam) & MK_CONTROL) != 0, p.x, p.y);
            return;
        }
        case WM_HSCROLL:
        case WM_VSCROLL: {
            const int bar = msg.id == WM_HSCROLL ? SB_HORZ : SB_VERT;
            const int code = LoWord(msg.wParam);
            int pos = GetScrollPos(bar);
            if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) pos = HiSigned(msg.wParam);
            else if (code == SB_LINEUP) pos -= 5;
            else if (code == SB_LINEDOWN) pos += 5;
            else if (code == SB_PAGEUP) pos -= 50;
            else if (code == SB_PAGEDOWN) pos += 50;
            pos = std::clamp(pos, -200, 200);
            if (code != SB_ENDSCROLL) SetScrollPos(bar, pos);
            // The pan waits for the end of the scroll-bar interaction.
            if (code == SB_ENDSCROLL && !panPosted_) {
                panPosted_ = true;
                PostMessage(Handle(), WM_PLOT_PAN, 0, 0);
            }
            return;
        }
        case WM_PLOT_PAN:
            panPosted_ = false;
            view_->Pan(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
            return;
        default: TWindow::WndProc(msg); return;
    }
}

}  // namespace nv

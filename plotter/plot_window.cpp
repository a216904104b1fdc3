#include "plotter/plot_window.h"

#include <algorithm>

#include "platform/base/clipboard.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_box.h"
#include "platform/base/process_start.h"
#include "platform/gui/application.h"
#include "platform/gui/button.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/panel.h"
#include "platform/gui/print_job.h"
#include "platform/gui/static_text.h"
#include "platform/gui/track_bar.h"
#include "controls/misc/progress_window.h"
#include "controls/misc/meter.h"
#include "controls/misc/print_choice.h"
#include "plotter/core/control_data.h"
#include "plotter/core/plot_helpers.h"
#include "plotter/core/svg_canvas.h"
#include "plotter/error_dlg.h"
#include "plotter/operations_dlg.h"
#include "plotter/plot_dialogs.h"
#include "plotter/plot_print.h"
#include "plotter/solids_dialog.h"
#include "plotter/time_graph_dlg.h"
#include "shell/core/shared_vars.h"
#include "shell/maths/wmathlib.h"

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
    BuildStripAndMenus(parent);
    SetSolidsFolder(IniFile(MainIniPath).ReadString("TARNWELD", "SOLIDPATH", "C:\\rq"));
    if (errorDialog_) errorDialog_->OnReplaceLine = [this](int line, const std::string& text) {
        if (OnReplaceLine) OnReplaceLine(line, text);
    };
}

TPlotWindow::~TPlotWindow() { KillTimer(kRunTimer); }

TOperationsdlg& TPlotWindow::OperationsManager() {
    if (!operations_) operations_ = std::make_unique<TOperationsdlg>(view_->State().Operations);
    return *operations_;
}

void TPlotWindow::BuildStripAndMenus(TWinControl* parent) {
    // The drawing area's pop-up menu and the "Plot Settings" menu; their
    // items live in a menu of their own.
    TMenuItem& view = menuItems_.AddMenu("View");
    std::vector<TMenuItem*> drawing;
    drawing.push_back(&view.Add("Zoom Extents", [this] { view_->ZoomExtents(); }));
    drawing.push_back(&view.Add("Clear Display", [this] { view_->ClearDisplay(); }));
    drawing.push_back(&view.Add("Previous", [this] { view_->Previous(); }));
    drawing.push_back(&view.Add("Refresh", [this] { Invalidate(); }, "F5"));
    drawing.push_back(&view.Add("Zoom", [this] { view_->BeginZoomWindow(); }));
    drawing.push_back(nullptr);
    drawing.push_back(&view.Add("Operations Manager", [this] { HandleCommand(8); }));
    drawing.push_back(&view.Add("Cycle Time Graph", [this] { HandleCommand(7); }));
    drawing.push_back(&view.Add("Fixture", [this] { HandleCommand(12); }));
    drawing.push_back(nullptr);
    // The window's file, edit and controls commands.
    drawing.push_back(&view.Add("Print", [this] { HandleCommand(1); }));
    drawing.push_back(&view.Add("Copy", [this] { HandleCommand(3); }));
    drawing.push_back(&view.Add("Copy Metafile", [this] { HandleCommand(11); }));
    TMenuItem* output = &view.Add("Output DXF File", [this] { HandleCommand(13); });
    drawing.push_back(output);
    drawing.push_back(&view.Add("Export Dif File", [this] { HandleCommand(14); }));
    drawingMenu_.SetItems(drawing);
    drawingMenu_.OnPopup = [this, output] { output->SetChecked(OutputFileOpen()); };
    drawingMenu_.AttachTo(*this);
    TMenuItem& settings = menuItems_.AddMenu("Settings");
    TPlotSettings& st = view_->State().Settings;
    TMenuItem* track = &settings.Add("Track Current Line", [this] { SetTrackCurrentLine(!trackLine_); });
    TMenuItem* tool = &settings.Add("Show Tool Image", [&st] { st.STool = !st.STool; });
    TMenuItem* animate = &settings.Add("Animate Tool", [&st] { st.ATool = !st.ATool; });
    TMenuItem* stops = &settings.Add("Stop at Tool Changes", [&st] { st.Skip = !st.Skip; });
    TMenuItem* model = &settings.Add("Show Model", [this] { SetShowModel(!view_->Fixture().ShowModel); });
    std::vector<TMenuItem*> items{track, tool, animate, stops, model, nullptr};
    items.push_back(&settings.Add("Preferences", [this] { HandleCommand(6); }));
    items.push_back(&settings.Add("3D View Setup", [this] { HandleCommand(16); }));
    items.push_back(&settings.Add("Path Color", [this] { HandleCommand(17); }));
    TMenuItem* readout = &settings.Add("Digital Readout", [this] { HandleCommand(10); });
    items.push_back(readout);
    settingsMenu_.SetItems(items);
    // Check marks follow the switches whenever the menu opens; "Stop at Tool
    // Changes" is checked while the skip switch is off.
    settingsMenu_.OnPopup = [this, track, tool, animate, stops, model, readout, &st] {
        track->SetChecked(trackLine_);
        readout->SetChecked(ReadoutShown());
        model->SetChecked(view_->Fixture().ShowModel);
        tool->SetChecked(st.STool);
        animate->SetChecked(st.ATool);
        stops->SetChecked(!st.Skip);
    };
    if (!parent) return;

    strip_ = std::make_unique<TPanel>(nullptr, parent);
    strip_->SetAlign(TAlign::alTop);
    // A window too narrow for the whole strip shows it in two rows rather
    // than cutting the captions, the view names and the time.
    strip_->SetFlow(TFlowStyle::fsLeftToRightWrap, 2);
    // Short captions; the hints give the buttons' full names.
    auto button = [this](const char* caption, const char* hint, std::function<void()> click) {
        auto* b = new TButton(strip_.get(), nullptr, caption);
        b->SetHint(hint);
        b->OnClick = std::move(click);
        strip_->FlowChild(*b);
        stripButtons_.push_back(b);
        return b;
    };
    button("Run", "Run", [this] { view_->Run(); });
    button("Run to End", "Run to End", [this] { view_->RunToEnd(); });
    button("Single Block", "Single Block Mode", [this] { view_->SingleBlock(); });
    button("Pause", "Pause the Analyzer", [this] { view_->Pause(); });
    button("Rewind", "Rewind to Start of Program", [this] {
        view_->Rewind();
        HighlightLine(1);
    });
    TButton* settingsButton = button("Settings", "Plot Settings", nullptr);
    settingsButton->OnClick = [this, settingsButton] {
        settingsMenu_.Popup(*settingsButton, 0, settingsButton->Height());
    };
    button("Extents", "Zoom Extents", [this] { view_->ZoomExtents(); });
    button("Zoom", "Zoom Window", [this] { view_->BeginZoomWindow(); });
    button("Previous", "Zoom Previous", [this] { view_->Previous(); });
    solidsButton_ = button("Solids", "Solid Verification", [this] { SolidsVerification(); });
    viewBox_ = new TComboBox(strip_.get(), nullptr);
    viewBox_->SetItems(std::vector<std::string>(std::begin(ViewNames), std::end(ViewNames)));
    viewBox_->SetItemIndex(view_->ViewIndex());
    viewBox_->OnChange = [this] {
        if (viewBox_->ItemIndex() >= 0) view_->SelectView(viewBox_->ItemIndex());
    };
    strip_->FlowChild(*viewBox_);
    speed_ = new TTrackBar(strip_.get(), nullptr, 0, 100);
    speed_->SetHint("Speed");
    speed_->SetBounds(0, 0, 120, 24);
    speed_->SetPosition(view_->State().GetRunSpeed());
    speed_->OnChange = [this] { SetRunSpeed(speed_->Position()); };
    strip_->FlowChild(*speed_);
    timeLabel_ = new TStaticText(strip_.get(), nullptr, view_->TimeText());
    timeLabel_->SetShowAccelChar(false);
    strip_->FlowChild(*timeLabel_);
    strip_->SetBounds(0, 0, 600, 30);
}

TButton* TPlotWindow::StripButton(const std::string& caption) const {
    for (TButton* b : stripButtons_)
        if (b->Caption() == caption || b->Hint() == caption) return b;
    return nullptr;
}

TMenuItem* TPlotWindow::MenuItem(const std::string& caption) const {
    for (const auto& menu : menuItems_.Menus())
        for (const auto& item : menu->Items())
            if (item->Caption() == caption) return item.get();
    return nullptr;
}

void TPlotWindow::SetSolidsFolder(const std::string& folder) {
    solidsFolder_ = folder;
    if (!solidsFolder_.empty() && solidsFolder_.back() != '/') solidsFolder_ += '/';
    // The command is there only when the verifier is.
    if (solidsButton_) solidsButton_->SetVisible(VerifierPresent());
}

bool TPlotWindow::VerifierPresent() const {
    std::string why;
    return !solidsFolder_.empty() && IsTrustedExecutable(solidsFolder_ + "MORVATEX.EXE", why);
}

void TPlotWindow::SolidsVerification() {
    const std::string reason = view_->SolidsCheck();
    if (!reason.empty()) {
        ErrorBox(reason);
        return;
    }
    TPlotState& s = view_->State();
    s.Motion.Flush();
    std::vector<TMotionRecord> records;
    std::string error;
    if (!ReadMotionFile(s.Motion.FileName(), records, error)) {
        ErrorBox(error);
        return;
    }
    TSolidStock stock;
    if (!MainIniPath.empty()) LoadStockSettings(MainIniPath, stock);
    if (!ShowSolidsVerification(stock, records)) return;
    try {
        if (!MainIniPath.empty()) SaveStockSettings(MainIniPath, stock);
    } catch (const platform::Exception& e) {
        ErrorBox(e.Message());
    }
    TSolidFileWriter writer;
    for (int n = 1; n <= 50; ++n) writer.Operations[size_t(n - 1)] = s.Operations.Slot(n);
    writer.PartName = fileName_;
    const std::string solid = solidsFolder_ + SolidsFileName;
    const std::string text = writer.SolidFileText(records, stock);
    int code = 0;
    if (!text.empty() && !WriteFileAtomic(solid, text, &code)) {
        ErrorBox("Cannot write \"" + solid + "\": " + IoCodeText(code));
        return;
    }
    // The verifier from its configured folder, only when nobody else can
    // have changed it, with the solid file as its one argument.
    const std::string verifier = solidsFolder_ + "MORVATEX.EXE";
    std::string why;
    if (!IsTrustedExecutable(verifier, why)) {
        ErrorBox("The solids verifier is not started: " + why);
        return;
    }
    if (const int rc = StartProcess({verifier, solid}, solidsFolder_); rc != 0)
        ErrorBox("Cannot start \"" + verifier + "\": " + IoCodeText(rc));
}

void TPlotWindow::SetTrackCurrentLine(bool on) {
    trackLine_ = on;
    if (on) HighlightLine(std::max(1, view_->State().CurrentLine));
}

void TPlotWindow::SetShowModel(bool on) {
    view_->Fixture().ShowModel = on;
    view_->Redraw();
}

void TPlotWindow::SetRunSpeed(int speed) {
    view_->SetRunSpeed(speed);
    if (speed_ && speed_->Position() != speed) speed_->SetPosition(speed);
    KillTimer(kRunTimer);
    if (speed > 0 && speed < 100) SetTimer(kRunTimer, view_->State().TimerInterval());
    if (OnRunSpeedChange) OnRunSpeedChange(speed);
}

void TPlotWindow::CopyBitmap() {
    // The path alone (no grid or ruler), replayed at the drawing area's size.
    TBitmap copy(std::max(1, ClientWidth()), std::max(1, ClientHeight()));
    TCanvasPlotSurface surface(copy.Canvas(), 96);
    view_->ReplayOnto(surface);
    CopyBitmapToClipboard(copy);
}

namespace {

// True when the display list draws something: a line or a disc, not only
// moves and colour or style changes (a repaint leaves the path colour there).
bool DisplayListDraws(const std::string& listFile) {
    std::string bytes;
    if (!ReadFileBytes(listFile, bytes)) return false;
    for (size_t at = 0; at + DisplayListRecordSize <= bytes.size(); at += DisplayListRecordSize) {
        const TDisplayListRecord r =
            DecodeDisplayListRecord(reinterpret_cast<const unsigned char*>(bytes.data() + at));
        if (r.Opcode == DlLineTo || r.Opcode == DlDisc) return true;
    }
    return false;
}

}  // namespace

bool TPlotWindow::SavePlotImage(const std::string& fileName) {
    view_->Drawing().ReopenDisplayList();
    if (!DisplayListDraws(view_->Drawing().GetDisplayListName())) return false;
    TBitmap picture(std::max(1, ClientWidth()), std::max(1, ClientHeight()));
    TCanvasPlotSurface surface(picture.Canvas(), 96);
    view_->ReplayOnto(surface);
    CopyBitmapToClipboard(picture);
    const std::string jpeg = EncodeJpeg(picture);
    int code = 0;
    if (jpeg.empty() || !WriteFileAtomic(fileName, jpeg, &code)) {
        ErrorBox("Cannot write \"" + fileName + "\": " + IoCodeText(code));
        return false;
    }
    return true;
}

bool TPlotWindow::ComputeExtents(TProgramExtents& extents) {
    TProgressWindow progress;
    bool cancelled = false;
    progress.OnCancel = [&cancelled] { cancelled = true; };
    progress.SetCaption("Calculating Extents ...");
    progress.Meter().SetPercent(0);
    progress.Show();
    int shown = 0;
    const bool done = ComputeProgramExtents(view_->State(), view_->Program(), extents, [&](int percent) {
        if (percent != shown) {
            shown = percent;
            progress.Meter().SetPercent(percent);
            PumpMessages();
            if (OnExtentsProgress) OnExtentsProgress(progress, percent);
        }
        return !cancelled;
    });
    progress.Hide();
    return done;
}

void TPlotWindow::CopyVector() {
    TSvgPlotCanvas svg(std::max(1, ClientWidth()), std::max(1, ClientHeight()), 96);
    view_->ReplayOnto(svg);
    SetClipboardData("image/svg+xml", svg.Svg());
}

void TPlotWindow::ExportDif(const std::string& fileName) {
    std::string error;
    if (!ExportDIF(fileName, ReportedTools(view_->State()), error)) ErrorBox(error);
}

void TPlotWindow::Print() {
    static TPlotPrintOptions options;
    if (!ShowPlotPrintOptions(options, PrinterSys, PrinterPdf)) return;
    const bool pdf = options.Printer == 1;
    const bool landscape = (pdf ? PrintPdfOrient : PrintSysOrient) == 1;
    TPrintJob job("Norvane 2020 - Plotter", landscape);
    std::string stamp;
    DateTimeStamp(stamp);
    try {
        PrintPlotJob(job, *view_, options, fileName_, stamp);
    } catch (const platform::Exception& e) {
        ErrorBox(e.Message());
        return;
    }
    std::string error;
    if (!DeliverPrintJob(job, pdf, PrintSpooler(), "NCPLOT", PrinterSys, error)) ErrorBox(error);
}

TPrintSpooler& TPlotWindow::PrintSpooler() {
    if (spooler_) return *spooler_;
    if (!ownSpooler_) ownSpooler_ = std::make_unique<TPrintSpooler>();
    return *ownSpooler_;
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
            TimeGraphDlg().SetData(fileName_, view_->TimeBars(), s.FinishedTime);
            TimeGraphDlg().ShowModal(PrintSpooler());
            break;
        case 10:
            if (!readout_) readout_ = std::make_unique<TReadoutForm>();
            readout_->SetShown(!readout_->Shown());
            ReadoutChanged();
            break;
        case 1: Print(); break;
        case 8: OperationsManager().ShowModal(); break;
        case 12: {
            std::vector<std::string> files;
            if (!OpenFilesDialog("Fixture", "", "DXF Files (*.DXF)|*.DXF", "DXF", false, files) || files.empty()) break;
            static TFixtureDxfOptions options;
            if (!ShowDxfImportOptions(options)) break;
            std::string error;
            if (!view_->Fixture().LoadFixtureDXF(files.front(), options, s.Lathe, error)) ErrorBox(error);
            view_->Redraw();
            break;
        }
        case 3: CopyBitmap(); break;
        case 11: CopyVector(); break;
        case 14: {
            std::string file;
            if (SaveFileDialog("Export Dif File", "", "DIF File (Database/Spread Sheet)|*.DIF", "DIF", "", file))
                ExportDif(file);
            break;
        }
        case 13: ToggleOutputFile(); break;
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

void TPlotWindow::ToggleOutputFile() {
    try {
        if (OutputFileOpen()) {
            view_->PathDxf().Close();
            return;
        }
        std::string file;
        if (!SaveFileDialog("Output DXF File", "", "DXF FIle|*.DXF|Motion File|*.LOG", "DXF", "", file)) return;
        view_->OpenPathDxf(file);
    } catch (const platform::Exception& e) {
        ErrorBox(e.Message());
    }
}

void TPlotWindow::TimeChanged(const std::string& text) {
    if (timeLabel_) timeLabel_->SetCaption(text);
}

void TPlotWindow::ReadoutChanged() {
    if (readout_ && readout_->Shown()) readout_->Update(view_->State().ReadoutTexts());
}

void TPlotWindow::SurfaceChanged() {
    if (!view_) return;  // the view being made
    // Zooms and views put the scroll bars back to the middle.
    if (GetScrollPos(SB_HORZ) != view_->ScrollX()) SetScrollPos(SB_HORZ, view_->ScrollX());
    if (GetScrollPos(SB_VERT) != view_->ScrollY()) SetScrollPos(SB_VERT, view_->ScrollY());
    if (viewBox_ && viewBox_->ItemIndex() != view_->ViewIndex()) viewBox_->SetItemIndex(view_->ViewIndex());
    Invalidate();
}

void TPlotWindow::PumpMessages() {
    if (TApplication* app = TApplication::Instance()) app->ProcessMessages();
}

void TPlotWindow::ErrorBox(const std::string& text) { MessageDlg(text, MsgDlgType::mtError, mbOK); }

bool TPlotWindow::ConfigWarning(const std::string& text) {
    if (!ShowPlotConfigWarning(text) || !OnPlotterSetup) return false;
    OnPlotterSetup();
    return true;
}

bool TPlotWindow::AskOkCancel(const std::string& text) {
    return MessageDlg(text, MsgDlgType::mtError, mbOKCancel) == mrOk;
}

bool TPlotWindow::AskYesNo(const std::string& text) {
    return MessageDlg(text, MsgDlgType::mtInformation, mbYesNo) == mrYes;
}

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
        case WM_VSCROLL:
            // The pan waits for the end of the scroll-bar interaction.
            PanScrollMessage(*this, msg, 5, 50, WM_PLOT_PAN, panPosted_);
            return;
        case WM_PLOT_PAN:
            panPosted_ = false;
            view_->Pan(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
            return;
        default: TWindow::WndProc(msg); return;
    }
}

}  // namespace nv

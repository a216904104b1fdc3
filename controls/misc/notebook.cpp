#include "controls/misc/notebook.h"

#include <algorithm>

#include "controls/misc/misc_paint.h"
#include "controls/misc/notebook_tab_shapes.h"
#include "editor/base/ui_command_processor.h"
#include "editor/base/ui_exceptions.h"
#include "editor/base/ui_string_resource.h"
#include "platform/gui/application.h"

namespace nv {

using namespace platform;

// ---- the window side of the rules -------------------------------------------

class TUiNotebook::Host : public misc::NotebookHost {
public:
    explicit Host(TUiNotebook& nb) : nb_(nb) {}
    void ReleaseFocusInside() override {
        TWindow* f = TWindow::FromHandle(TWindow::FocusedHandle());
        for (TWindow* w = f; w; w = w->Parent())
            if (w == &nb_) {
                if (f != &nb_) nb_.SetFocus();
                return;
            }
    }
    void ShowPage(int i) override {
        if (TUiTabPage* p = nb_.PageByIndex(i)) {
            p->TWindow::SetEnabled(true);
            p->Show();
            p->HandleNeeded();
        }
    }
    void HidePage(int i) override {
        if (TUiTabPage* p = nb_.PageByIndex(i)) p->Hide();
    }
    // The layer keeps a page's window for its whole life; a hidden page
    // costs no painting, so there is nothing more to give back.
    void DestroyPageWindow(int) override {}
    void Invalidate() override { nb_.Invalidate(); }
    void Refresh() override { nb_.Repaint(); }
    void InvalidateRect(const TRect& r) override {
        TRect t = r;
        nb_.Invalidate(&t);
    }
    bool Focused() override { return nb_.Focused(); }
    bool CanFocus() override { return nb_.CanFocus(); }
    void TakeFocus() override { nb_.SetFocus(); }
    void CancelMode() override { nb_.Perform(WM_CANCELMODE); }
    bool FocusFirstControlInside() override {
        TWinControl* form = nb_.GetParentForm();
        if (!form) return false;
        TWinControl* c = FirstFocusable(*form, nb_, true);
        if (!c) c = FirstFocusable(*form, nb_, false);
        if (!c || c == nb_.PageByIndex(nb_.PageIndex())) return false;
        c->SetFocus();
        return true;
    }
    bool FocusFirstTabStopOn(int i) override {
        TWinControl* form = nb_.GetParentForm();
        TUiTabPage* page = nb_.PageByIndex(i);
        if (!form || !page) return false;
        TWinControl* c = FirstFocusable(*form, *page, true);
        if (!c) return false;
        c->SetFocus();
        return true;
    }
    bool FontIsTrueType(int font) override { return nb_.FontFor(font).IsTrueType(); }
    void SetFontName(int font, const std::string& name) override {
        if (font == misc::kNotebookFont)
            nb_.font_.SetName(name);
        else if (font == misc::kActiveTabFont)
            nb_.activeFont_.SetName(name);
        else if (TUiTabPage* p = nb_.PageByIndex(font))
            p->font_.SetName(name);
    }
    bool WindowExists() override { return true; }

private:
    // The first control of the form (in the order the form made them, which
    // stands for the tab order) inside `container` that can take the focus.
    static TWinControl* FirstFocusable(TComponent& form, const TWinControl& container, bool tabStopOnly) {
        for (int i = 0; i < form.ComponentCount(); ++i) {
            auto* c = dynamic_cast<TWinControl*>(form.Components(i));
            if (!c || c == &container || !c->CanFocus()) continue;
            if (tabStopOnly && !(c->Style() & WS_TABSTOP)) continue;
            for (TWinControl* p = c->ParentControl(); p; p = p->ParentControl())
                if (p == &container) return c;
        }
        return nullptr;
    }
    TUiNotebook& nb_;
};

class TUiNotebook::Measurer : public misc::TabTextMeasurer {
public:
    explicit Measurer(TUiNotebook& nb) : nb_(nb) {}
    int TextWidth(int font, const std::string& text) override { return nb_.FontFor(font).TextWidth(text); }
    int TextHeight(int font, const std::string&) override { return nb_.FontFor(font).Metrics().tmHeight; }

private:
    TUiNotebook& nb_;
};

// ---- pages ------------------------------------------------------------------

TUiNotebook& TUiTabPage::NotebookOf(TComponent* owner) {
    auto* nb = dynamic_cast<TUiNotebook*>(owner);
    if (!nb) throw platform::Exception("Invalid class typecast");
    return *nb;
}

TUiTabPage::TUiTabPage(TComponent* owner) : TUiCollectibleControl(owner), notebook_(NotebookOf(owner)) {
    font_ = notebook_.Font();
    SetParentControl(&notebook_);
    notebook_.AddPage(this);
}

std::string TUiTabPage::BaseName() const { return GetUiString(30328); }

TUiTabPage::~TUiTabPage() { notebook_.RemovePage(this); }

int TUiTabPage::PageIndex() const { return notebook_.IndexOf(this); }

namespace {
misc::TabPageData& DataOf(TUiNotebook& nb, const TUiTabPage* page) {
    return nb.Model().Pages()[static_cast<size_t>(page->PageIndex())];
}
}  // namespace

std::string TUiTabPage::Caption() const { return DataOf(notebook_, this).Caption; }
void TUiTabPage::SetCaption(const std::string& caption) {
    notebook_.Model().SetPageCaption(PageIndex(), caption);
}
bool TUiTabPage::Enabled() const { return DataOf(notebook_, this).Enabled; }
void TUiTabPage::SetEnabled(bool enabled) { notebook_.Model().SetPageEnabled(PageIndex(), enabled); }
bool TUiTabPage::PageVisible() const { return DataOf(notebook_, this).PageVisible; }
void TUiTabPage::SetPageVisible(bool visible) { notebook_.Model().SetPageVisible(PageIndex(), visible); }
TColor TUiTabPage::TabColor() const { return DataOf(notebook_, this).TabColor; }
void TUiTabPage::SetTabColor(TColor c) { notebook_.Model().SetPageTabColor(PageIndex(), c); }
TColor TUiTabPage::TextColor() const { return DataOf(notebook_, this).TextColor; }
void TUiTabPage::SetTextColor(TColor c) { notebook_.Model().SetPageTextColor(PageIndex(), c); }
const std::string& TUiTabPage::Hint() const { return DataOf(notebook_, this).Hint; }
void TUiTabPage::SetHint(const std::string& hint) { DataOf(notebook_, this).Hint = hint; }
int TUiTabPage::HelpContext() const { return DataOf(notebook_, this).HelpContext; }
void TUiTabPage::SetHelpContext(int h) { DataOf(notebook_, this).HelpContext = h; }
const TFont& TUiTabPage::Font() const { return font_; }

void TUiTabPage::SetFont(const TFont& font) {
    font_ = font;
    parentFont_ = false;
    notebook_.PageFontChanged(PageIndex());
}

void TUiTabPage::SetParentFont(bool v) {
    parentFont_ = v;
    if (v) {
        font_ = notebook_.Font();
        notebook_.PageFontChanged(PageIndex());
    }
}

std::string TUiTabPage::GetItemDisplayText(const std::string& name) const {
    const std::string caption = Caption();
    return (caption.empty() ? name : caption) + ": TUiTabPage";
}

// ---- notebook ---------------------------------------------------------------

TUiNotebook::TUiNotebook(TComponent* owner)
    : TUiCustomControlEx(owner), host_(std::make_unique<Host>(*this)), measurer_(std::make_unique<Measurer>(*this)),
      model_(*host_) {
    SetWantsDoubleClicks(false);
    activeFont_.SetName(font_.Name());
    model_.OnPageChange = [this](int i, bool& allow) {
        if (OnPageChange) OnPageChange(*this, i, allow);
    };
    model_.OnPageChanged = [this](int i) {
        if (OnPageChanged) OnPageChanged(*this, i);
    };
    model_.OnTabClick = [this](int i) {
        if (OnTabClick) OnTabClick(*this, i);
    };
    model_.OnMouseOverTab = [this](int i) {
        if (OnMouseOverTab) OnMouseOverTab(*this, i);
    };
    model_.OnUserCommand = [this](int c) {
        if (OnUserCommand) OnUserCommand(*this, c);
    };
    collection_ = std::make_unique<TUiCollection>(this, ItemClassOf<TUiTabPage>());
    collection_->OnChanged = [this] { Invalidate(); };
    TWindow::SetColor(clBtnFace);
    SetBounds(Left(), Top(), 220, 185);
    model_.Layout().Width = 220;
    model_.Layout().Height = 185;
}

TUiNotebook::~TUiNotebook() {
    // The pages the notebook owns go first: they leave the page list as they go.
    MarkDestroying();
    DestroyComponents();
}

TUiTabPage* TUiNotebook::PageByIndex(int index) const {
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(index)] : nullptr;
}

int TUiNotebook::AddPage(TUiTabPage* page) {
    pages_.push_back(page);
    const int index = model_.AddPage("");
    if (!model_.Loading() && index != model_.PageIndex()) page->Hide();
    Relayout();
    return index;
}

void TUiNotebook::RemovePage(TUiTabPage* page) {
    const int index = IndexOf(page);
    if (index < 0) return;
    pages_.erase(pages_.begin() + index);
    model_.RemovePage(index);
}

int TUiNotebook::IndexOf(const TUiTabPage* page) const {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

const TFont& TUiNotebook::FontFor(int key) const {
    if (key == misc::kNotebookFont) return font_;
    if (key == misc::kActiveTabFont) return activeFont_;
    if (TUiTabPage* p = PageByIndex(key)) return p->font_;
    return font_;
}

void TUiNotebook::SetLoading(bool v) {
    if (v) {
        BeginLoading();
        model_.SetLoading(true);
    } else {
        EndLoading();
    }
}

void TUiNotebook::Loaded() {
    TUiCustomControlEx::Loaded();
    model_.Loaded(*measurer_);
    Relayout();
}

void TUiNotebook::CreateWnd() {
    TUiCustomControlEx::CreateWnd();
    if (model_.IsSelectable(model_.PageIndex())) host_->ShowPage(model_.PageIndex());
}

void TUiNotebook::BoundsChanged() {
    TUiCustomControlEx::BoundsChanged();
    Relayout();  // the minimum size, the tab rows and the page bounds
}

void TUiNotebook::ChangeScale(int m, int d) {
    if (m == d || d == 0) return;
    auto mulDiv = [](int v, int num, int den) {
        return static_cast<int>((static_cast<int64_t>(v) * num + (den / 2)) / den);
    };
    model_.SetTabHeight(mulDiv(TabHeight(), m, d));
    activeFont_.SetSize(mulDiv(activeFont_.Size(), m, d));
    Relayout();
}

void TUiNotebook::ShowControl(TWinControl* control) {
    const int index = IndexOf(dynamic_cast<TUiTabPage*>(control));
    if (index >= 0) SetPageIndex(index);
    if (control) control->Show();
}

void TUiNotebook::Relayout() {
    model_.SetSize(Width(), Height(), *measurer_);
    if (model_.Layout().Width != Width() || model_.Layout().Height != Height())
        SetBounds(Left(), Top(), model_.Layout().Width, model_.Layout().Height);
    const misc::PageBounds b = misc::PositionPages(model_.Layout(), model_.LayoutState());
    for (TUiTabPage* p : pages_)
        if (p->Left() != b.Left || p->Top() != b.Top || p->Width() != b.Width || p->Height() != b.Height)
            p->SetBounds(b.Left, b.Top, b.Width, b.Height);
}

void TUiNotebook::SetTabOrientation(TUiTabOrientation o) {
    model_.SetTabOrientation(o, *measurer_);
    Relayout();
}

void TUiNotebook::SetTabRowCount(int v) {
    model_.SetTabRowCount(v, *measurer_);
    Relayout();
}

void TUiNotebook::SetShadowedText(bool v) {
    if (v == shadowedText_) return;
    shadowedText_ = v;
    Repaint();
}

void TUiNotebook::SetRefreshing(TColor& field, TColor c) {
    if (field == c) return;
    field = c;
    Repaint();
}

void TUiNotebook::SetNotebookColor(TColor c) {
    TWindow::SetColor(c);
    model_.SetColor(c);
    Invalidate();
}

void TUiNotebook::ReportFontError() {
    // The font change arrives as a notification: the error is reported the
    // way the application reports any failure of a message, instead of
    // unwinding through the caller's property assignment.
    if (TApplication* app = TApplication::Instance())
        app->HandleException(std::current_exception());
    else
        GuardedCall([] { std::rethrow_exception(std::current_exception()); });
}

void TUiNotebook::SetFont(const TFont& f) {
    font_ = f;
    for (TUiTabPage* p : pages_)
        if (p->parentFont_) p->font_ = f;
    try {
        model_.NotebookFontChanged();
    } catch (const EInvalidTabFont&) {
        ReportFontError();
    }
}

void TUiNotebook::SetActiveTabFont(const TFont& f) {
    activeFont_ = f;
    Invalidate();
    if (model_.Loading()) return;
    try {
        model_.NotebookFontChanged();
    } catch (const EInvalidTabFont&) {
        ReportFontError();
    }
}

void TUiNotebook::PageFontChanged(int index) {
    try {
        model_.PageFontChanged(index);
    } catch (const EInvalidTabFont&) {
        ReportFontError();
    }
}

TRect TUiNotebook::TabRect(int index) const {
    if (index < 0 || index >= model_.PageCount()) return {};
    return model_.Pages()[static_cast<size_t>(index)].TabRect;
}

TRect TUiNotebook::GetTabTextRect(int index) const {
    return misc::GetTabTextRect(model_.Layout().Orientation, model_.Layout().TabHeight, TabRect(index));
}

void TUiNotebook::WndProc(Msg& msg) {
    const int x = LoSigned(static_cast<uintptr_t>(msg.lParam));
    const int y = HiSigned(static_cast<uintptr_t>(msg.lParam));
    switch (msg.id) {
        case WM_ERASEBKGND: msg.result = 1; return;
        case WM_PAINT: PaintTo(PaintCanvas()); return;
        case WM_SIZE:
            TUiCustomControlEx::WndProc(msg);
            Relayout();
            return;
        case WM_GETDLGCODE:
            TUiCustomControlEx::WndProc(msg);
            msg.result = model_.DesignMode() ? static_cast<intptr_t>(DLGC_STATIC) : (msg.result | DLGC_WANTARROWS);
            return;
        case WM_LBUTTONDOWN:
            // The activation test runs before the press itself.
            model_.MouseActivate({x, y});
            if (model_.MouseDown({x, y})) {
                TUiCustomControlEx::WndProc(msg);
                if (OnMouseDown) OnMouseDown(*this, x, y);
            }
            return;
        case WM_MOUSEMOVE:
            model_.MouseMove({x, y});
            TUiCustomControlEx::WndProc(msg);
            return;
        case WM_KEYDOWN: {
            TUiCommandProcessor* p = Controller() ? &Controller()->EntryCommands() : nullptr;
            if (!p) {
                if (!ownProcessor_) ownProcessor_ = std::make_unique<TUiCommandProcessor>();
                p = ownProcessor_.get();
            }
            const uint16_t command = p->TranslateKey(static_cast<uint16_t>(msg.wParam), GetShiftState());
            if (model_.KeyCommand(command)) msg.result = 0;
            TUiCustomControlEx::WndProc(msg);
            return;
        }
        case WM_CHAR:
        case WM_SYSCHAR:
            // Accelerators: a page whose caption marks the character.
            if (DialogChar(static_cast<char>(msg.wParam))) {
                msg.result = 1;
                return;
            }
            TUiCustomControlEx::WndProc(msg);
            return;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            TUiCustomControlEx::WndProc(msg);
            model_.FocusChanged();
            if (msg.id == WM_KILLFOCUS && HasCapture()) ReleaseCapture();
            return;
        case WM_ENABLE:
            TUiCustomControlEx::WndProc(msg);
            model_.SetEnabled(TWindow::Enabled());
            Invalidate();
            return;
        default: TUiCustomControlEx::WndProc(msg);
    }
}

// ---- painting ---------------------------------------------------------------

void TUiNotebook::PaintTo(TCanvas& canvas) {
    const int W = Width();
    const int H = Height();
    if (W <= 0 || H <= 0) return;
    TCanvas& c = misc::OffscreenCanvas(bitmap_, W, H);
    auto finish = [&] {
        canvas.SetCopyMode(cmSrcCopy);
        canvas.Draw(0, 0, *bitmap_);
    };
    if (model_.PageCount() == 0) {
        c.FillRect(TRect{0, 0, W, H}, Color());
        if (model_.DesignMode()) {
            c.SetFont(font_);
            c.Brush().Style = TBrushStyle::bsClear;
            c.TextOut(5, 5, "No notebook pages assigned");
            c.Brush().Style = TBrushStyle::bsSolid;
        }
        finish();
        return;
    }
    model_.SetEnabled(TWindow::Enabled());
    Relayout();
    const misc::TabLayoutOptions& o = model_.Layout();
    const misc::TabLayoutState& s = model_.LayoutState();
    const int T = o.TabHeight;
    if (T > 0) {
        const int active = model_.PageIndex();
        auto& data = model_.Pages();
        if (model_.PageUsesTabColor() && active >= 0 && active < model_.PageCount()) {
            model_.SetColorFromPainting(data[static_cast<size_t>(active)].TabColor);
            TWindow::SetColor(data[static_cast<size_t>(active)].TabColor);
        }
        const TColor bg = ParentControl() ? ParentControl()->Color() : Color();
        for (const TRect& r : misc::TabBandBackground(o.Orientation, o.OldStyle, s.RowsInUse, T, W, H))
            c.FillRect(r, bg);

        const int sample = FontFor(s.LastMeasureFont).Metrics().tmHeight;
        const int b = misc::TabLabelOffset(o.Orientation, T, sample);
        std::vector<misc::TabLayoutPage> plain(data.begin(), data.end());
        int lastFont = s.LastMeasureFont;
        for (const misc::PlacedTab& t : misc::PlaceTabs(o, plain, s)) {
            data[static_cast<size_t>(t.Page)].TabRect = t.Rect;
            TFont font = FontFor(t.Page);
            font.SetColor(data[static_cast<size_t>(t.Page)].TextColor);
            lastFont = t.Page;
            const bool isActive = t.Page == active;
            const bool enabled = TWindow::Enabled() && data[static_cast<size_t>(t.Page)].Enabled;
            PaintTab(c, t.Page, t.Rect, isActive, enabled, b, font, t.FirstInRow || isActive, bg);
            // Corner cuts: the first row painted shows the background, the
            // others the row behind them.
            const bool firstRow = t.PositionInPaintOrder == 0;
            for (const misc::CornerCut& cut :
                 misc::CornerCuts(o.Orientation, t.Rect, misc::CutLeadingCorner(o.Orientation, firstRow, t.FirstInRow))) {
                TColor colour = bg;
                if (!firstRow) {
                    const TColor under = c.Pixel(cut.Sample.x, cut.Sample.y);
                    if (under >= 0) colour = under;
                }
                misc::FillPolygon(c, cut.Triangle, colour);
            }
        }
        if (active >= 0 && active < model_.PageCount() && misc::PageHasTab(data[static_cast<size_t>(active)], model_.DesignMode())) {
            TFont font = FontFor(active);
            font.SetColor(data[static_cast<size_t>(active)].TextColor);
            if (o.UseActiveTabFont) font = activeFont_;
            const int h = FontFor(lastFont).Metrics().tmHeight;
            const int b2 = (T - h + 2) / 2;
            const TRect grown = misc::ActiveTabRect(o.Orientation, data[static_cast<size_t>(active)].TabRect);
            const bool enabled = TWindow::Enabled() && data[static_cast<size_t>(active)].Enabled;
            PaintTab(c, active, grown, true, enabled, b2, font, true, bg);
            if (Focused() && model_.IsSelectable(active))
                c.DrawFocusRect(misc::TabFocusRect(o.Orientation, GetTabTextRect(active)));
        }
    }
    finish();
}

namespace {
TColor LineColour(misc::TabLineColor role, TColor highlight, TColor shadow, TColor notebook) {
    switch (role) {
        case misc::tlHighlight: return highlight;
        case misc::tlBlack: return clBlack;
        case misc::tlShadow: return shadow;
        case misc::tlNotebook: return notebook;
    }
    return clBlack;
}
}  // namespace

void TUiNotebook::PaintTab(TCanvas& c, int index, const TRect& tab, bool active, bool enabled, int b,
                           const TFont& font, bool firstOrActive, TColor) {
    const misc::TabLayoutOptions& o = model_.Layout();
    const TColor tabColor = model_.Pages()[static_cast<size_t>(index)].TabColor;
    const misc::TabOutline outline = misc::TabOutlineFor(o.Orientation, tab, firstOrActive);
    misc::FillPolygon(c, outline.Polygon, tabColor);
    for (const misc::TabPolyline& l : outline.Lines)
        misc::DrawPolyline(c, l.Points, LineColour(l.Color, highlight_, shadow_, Color()));
    if (active) {
        const misc::ActiveFrame frame = misc::ActiveFrameFor(o.Orientation, tab, Width(), Height());
        c.Pen().Color = Color();
        c.Pen().Style = TPenStyle::psSolid;
        c.Pen().Mode = TPenMode::pmCopy;
        c.Brush().Color = tabColor;
        c.Brush().Style = TBrushStyle::bsSolid;
        c.Rectangle(frame.Wiped);
        for (const misc::TabPolyline& l : frame.Lines)
            misc::DrawPolyline(c, l.Points, LineColour(l.Color, highlight_, shadow_, Color()));
        for (const misc::TabPixel& px : frame.Pixels)
            c.SetPixel(px.At.x, px.At.y, LineColour(px.Color, highlight_, shadow_, Color()));
    }
    PaintLabel(c, index, tab, enabled, active, b, font);
}

void TUiNotebook::PaintLabel(TCanvas& c, int index, const TRect& tab, bool enabled, bool active, int b,
                             const TFont& font) {
    const misc::TabLayoutOptions& o = model_.Layout();
    const std::string caption = model_.Pages()[static_cast<size_t>(index)].Caption;
    TRect r = misc::TabLabelRect(o.Orientation, tab, b, Width(), Height());
    if (OnDrawTab) {
        TRect textRect = GetTabTextRect(index);
        OnDrawTab(*this, index, caption, textRect, enabled, active);
        return;
    }
    if (font.Metrics().tmHeight > o.TabHeight - 4) return;
    const TColor textColour = font.Color();
    const TColor tabColour = model_.Pages()[static_cast<size_t>(index)].TabColor;
    auto pass = [&](TColor colour, int dx, int dy) {
        TFont f = font;
        f.SetColor(colour);
        c.SetFont(f);
        TRect t = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
        c.DrawText(caption, t, DT_SINGLELINE | DT_CENTER);
    };
    if (o.Orientation == toTop || o.Orientation == toBottom) {
        if (!enabled) {
            pass(highlight_, 0, 0);
            pass(shadow_, -2, -1);
        } else if (shadowedText_) {
            pass(textShadow_, 0, 0);
            pass(textColour, -2, -1);
        } else {
            pass(textColour, 0, 0);
        }
        c.SetFont(font);
        return;
    }

    // Side labels: the turned text with the accelerator drawn by hand.
    std::string text = caption;
    int accel = -1;
    if (size_t amp = text.find('&'); amp != std::string::npos) {
        text.erase(amp, 1);
        if (amp < text.size() && text[amp] != '&') accel = static_cast<int>(amp);
    }
    if (text.empty()) text = " ";
    const int tw = font.TextWidth(text);
    const int along = r.Height();
    const int centre = tw < along ? (along - tw) / 2 : 0;
    const bool right = o.Orientation == toRight;
    const TPoint p = right ? TPoint{tab.Right - b, tab.Top + 6 + centre} : TPoint{tab.Left + b, tab.Bottom - 6 - centre};
    const int angle = right ? 270 : 90;
    auto turned = [&](TColor colour, int dx, int dy, bool opaque) {
        misc::DrawTurnedText(c, {p.x + dx, p.y + dy}, angle, text, font, colour, opaque, tabColour);
    };
    int ux = 0, uy = 0;
    TColor lineColour = textColour;
    if (!enabled) {
        if (right) {
            turned(highlight_, 1, 0, true);
            turned(shadow_, 0, -2, false);
            ux = -1, uy = -1;
        } else {
            turned(highlight_, -1, 0, true);
            turned(shadow_, 0, 2, false);
            ux = 1, uy = 1;
        }
        lineColour = shadow_;
    } else if (shadowedText_) {
        turned(textShadow_, 0, 0, true);
        if (right) {
            turned(textColour, -2, -1, false);
            ux = -2, uy = -1;
        } else {
            turned(textColour, 2, 1, false);
            ux = 2, uy = 1;
        }
    } else {
        turned(textColour, 0, 0, true);
    }
    if (accel >= 0) {
        const int hh = font.Metrics().tmHeight - 1;
        const int pw = font.TextWidth(text.substr(0, static_cast<size_t>(accel)));
        const int cw = font.TextWidth(text.substr(static_cast<size_t>(accel), 1));
        if (right) {
            const int x = tab.Right - b - hh + ux;
            const int y = tab.Top + 6 + centre + pw + uy;
            misc::DrawPolyline(c, {{x, y}, {x, y + cw}}, lineColour);
        } else {
            const int x = tab.Left + b + hh + ux;
            const int y = tab.Bottom - 6 - centre - pw + uy;
            misc::DrawPolyline(c, {{x, y}, {x, y - cw}}, lineColour);
        }
    }
    c.SetFont(font);
}

}  // namespace nv

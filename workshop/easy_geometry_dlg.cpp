#include "workshop/easy_geometry_dlg.h"

#include <algorithm>
#include <cstring>

#include "controls/base/ui_base.h"
#include "controls/table/table_grid.h"
#include "controls/table/text_cells.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/gui/button.h"
#include "platform/gui/check_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/component.h"
#include "platform/gui/edit.h"
#include "platform/gui/group_box.h"
#include "platform/gui/menu.h"
#include "platform/gui/static_text.h"
#include "plotter/canvas_plot_surface.h"
#include "plotter/core/rwindow.h"
#include "shell/core/html_help.h"
#include "shell/maths/wmathlib.h"
#include "workshop/workshop_dialogs.h"

namespace nv {

using namespace platform;

namespace {

constexpr const char* kSaveFilter = "EZ Geometry File (*.EZG)|*.EZG";
constexpr const char* kOpenFilter = "Easy Geometry Files (*.EZG)|*.EZG";
enum { kFeatureCol = 1, kEntryCol = 2 };

template <size_t N>
void Put(std::array<char, N>& buffer, const std::string& text) {
    const size_t n = std::min(text.size(), N - 1);
    std::memcpy(buffer.data(), text.data(), n);
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(n), buffer.end(), '\0');
}

template <size_t N>
std::string Get(const std::array<char, N>& buffer) {
    return std::string(buffer.data(), strnlen(buffer.data(), N));
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

}  // namespace

// The preview: shows the bitmap the profile is drawn into.
class TEzPreviewBox : public TWinControl {
public:
    TEzPreviewBox(TComponent* owner, const TBitmap& bitmap) : TWinControl(owner), bitmap_(bitmap) {
        SetColor(clBlack);
    }
    void WndProc(Msg& msg) override {
        switch (msg.id) {
            case WM_ERASEBKGND: msg.result = 1; return;
            case WM_PAINT: {
                TCanvas& c = PaintCanvas();
                const TRect r = IntersectRect(PaintRect(), TRect{0, 0, bitmap_.Width(), bitmap_.Height()});
                if (!r.IsEmpty()) c.CopyRect(r, bitmap_, r);
                return;
            }
            default: TWinControl::WndProc(msg);
        }
    }

private:
    const TBitmap& bitmap_;
};

TEZgeomDlg::TEZgeomDlg() : form_(std::make_unique<TForm>()), bitmap_(1, 1) {
    Build();
    SetLatheMode(false);
}

TEZgeomDlg::~TEZgeomDlg() {
    if (table_) {
        table_->StopEditing(false);
        table_->OnGetCellData = nullptr;
        table_->OnDoneEdit = nullptr;
        table_->OnActiveCellChanged = nullptr;
    }
}

void TEZgeomDlg::Build() {
    TForm& f = *form_;
    f.SetBounds(0, 0, 630, 610);
    if (!FindController(&f)) new TUiController(&f);

    preview_ = new TEzPreviewBox(&f, bitmap_);
    preview_->SetParentControl(&f);
    preview_->SetBounds(8, 8, 606, 230);
    preview_->SetVisible(true);

    BuildTable();

    status_ = new TStaticText(&f, &f, "");
    status_->SetShowAccelChar(false);
    status_->SetBounds(8, 556, 606, 40);

    auto group = [&](int x, TEdit*& edit) {
        auto* g = new TGroupBox(&f, &f, "");
        g->SetBounds(x, 246, 98, 52);
        edit = new TEdit(&f, g, true);
        edit->SetBounds(8, 20, 82, 22);
        edit->SetText("0.00000");
        edit->OnExit = [edit] { edit->SetText(EvaluatedFieldText(edit->Text())); };
        return g;
    };
    firstGroup_ = group(410, first_);
    secondGroup_ = group(514, second_);
    auto* feedLabel = new TStaticText(&f, &f, "Feedrate");
    feedLabel->SetBounds(410, 310, 80, 20);
    feed_ = new TEdit(&f, &f, true);
    feed_->SetBounds(514, 306, 98, 22);
    feed_->OnExit = [this] { feed_->SetText(EvaluatedFieldText(feed_->Text())); };
    axis_ = new TCheckBox(&f, &f, "Show Axis");
    axis_->SetBounds(410, 340, 120, 22);
    axis_->SetChecked(true);
    axis_->OnClick = [this] { Redraw(); };

    auto button = [&](const char* caption, int x, int y, std::function<void()> click) {
        auto* b = new TButton(&f, &f, caption);
        b->SetBounds(x, y, 98, 28);
        b->OnClick = std::move(click);
        return b;
    };
    button("&Help", 410, 374, [] { ShowHelpTopic("Easy_Geometry"); });
    button("Add", 514, 374, [this] { AddRow(); });
    button("Delete", 410, 408, [this] { DeleteRow(); });
    button("Show", 514, 408, [this] { ShowProfile(); });
    fileMenu_ = std::make_unique<TMainMenu>();
    TMenuItem& file = fileMenu_->AddMenu("File");
    std::vector<TMenuItem*> items{&file.Add("&Clear All", [this] { ClearAll(); }),
                                  &file.Add("&Save File", [this] { SaveFile(); }),
                                  &file.Add("&Load File", [this] { LoadFile(); })};
    // Kept for its place in the menu; it is hidden whenever the window shows.
    viewAsText_ = &file.Add("View as Text");
    items.push_back(viewAsText_);
    popup_ = std::make_unique<TPopupMenu>();
    popup_->SetItems(items);
    TButton* fileButton = button("File", 410, 442, nullptr);
    fileButton->OnClick = [this, fileButton] { popup_->Popup(*fileButton, 0, fileButton->Height()); };
    TButton* send = button("Send to Workshop", 514, 442, [this] {
        if (BuildProfile() && OnSend) OnSend(built_.Elements);
    });
    send->SetVisible(false);
    button("Cancel", 410, 516, [this] { Cancel(); });
    TButton* ok = button("OK", 514, 516, [this] { Ok(); });
    ok->SetDefault(true);
}

void TEZgeomDlg::BuildTable() {
    TForm& f = *form_;
    table_ = new TUiTable(&f);
    table_->SetParentControl(&f);
    table_->SetBounds(8, 246, 392, 302);
    table_->SetVisible(true);
    auto* head = new TUiTCColHead(&f);
    head->SetShowLetters(false);
    head->SetUseASCIIZStrings(true);
    auto* numbers = new TUiTCRowHead(&f);
    feature_ = new TUiTCComboBox(&f);
    feature_->SetStyle(TComboBoxStyle::csDropDownList);
    feature_->SetShowArrow(true);
    auto* entry = new TUiTCString(&f);
    entry->SetUseASCIIZStrings(true);
    entry->SetMaxLength(static_cast<uint16_t>(EzMaxTextLength));
    table_->SetColCount(3);
    table_->SetLockedRows(1);
    table_->SetLockedCols(1);
    table_->SetLockedRowsCell(head);
    table_->SetRowLimit(EzRowCount + 1);
    TUiBaseTableCell* cells[3] = {numbers, feature_, entry};
    const int widths[3] = {40, 190, 140};
    const char* titles[3] = {"", "Feature", "Entry"};
    for (int c = 0; c < 3; ++c) {
        table_->Columns().Column(c)->SetDefaultCell(cells[c]);
        table_->Columns().Column(c)->SetWidth(widths[c]);
        Put(headings_[size_t(c)], titles[c]);
    }
    table_->OnGetCellData = [this](TComponent*, int r, int c, TUiCellDataPurpose purpose, TUiCellData& d) {
        if (c < 0 || c > 2) return;
        if (r == 0) {
            d = {headings_[size_t(c)].data(), headings_[size_t(c)].size()};
            return;
        }
        if (r < 1 || r > EzRowCount) return;
        const TEzRow& row = model_.Row(r);
        if (c == kFeatureCol) {
            if (purpose != dpSave) kinds_[size_t(r)].Index = row.Type;
            d = {&kinds_[size_t(r)], sizeof(TUiComboCellData)};
        } else if (c == kEntryCol) {
            if (purpose != dpSave) Put(texts_[size_t(r)], row.Text);
            d = {texts_[size_t(r)].data(), texts_[size_t(r)].size()};
        }
    };
    table_->OnDoneEdit = [this](TComponent*, int r, int c) {
        if (r < 1 || r > EzRowCount) return;
        TEzRow& row = model_.Row(r);
        if (c == kFeatureCol) {
            const int32_t index = kinds_[size_t(r)].Index;
            row.Type = index >= ezSecond && index <= ezNone ? index : ezNone;
        } else if (c == kEntryCol) {
            model_.SetRow(r, row.Type, Get(texts_[size_t(r)]));
        }
    };
    table_->OnActiveCellChanged = [this](TComponent*, int r, int c) {
        RowsChanged();
        table_->AllowRedraw(true);
        table_->InvalidateCell(r, c);
    };
}

void TEZgeomDlg::SetLatheMode(bool lathe) {
    model_.SetLatheMode(lathe);
    form_->SetCaption(model_.Caption());
    feature_->SetItems(model_.FeatureItems());
    firstGroup_->SetCaption(model_.FirstStartCaption());
    secondGroup_->SetCaption(model_.SecondStartCaption());
    first_->SetText("0.00000");
    second_->SetText("0.00000");
    feed_->SetText(model_.DefaultFeed());
    table_->InvalidateTable();
}

namespace {
TEZgeomDlg* gShown = nullptr;
}

TEZgeomDlg* TEZgeomDlg::Shown() { return gShown; }

int TEZgeomDlg::Execute() {
    viewAsText_->SetVisible(false);
    ShowProfile();
    TEZgeomDlg* outer = gShown;
    gShown = this;
    const int result = form_->ShowModal();
    gShown = outer;
    table_->StopEditing(false);
    // Whatever did not go to the workshop is dropped with the window.
    if (result != mrOk) built_.Elements.clear();
    return result;
}

void TEZgeomDlg::TakeEdits() {
    if (table_->EditingCell()) table_->StopEditing(true);
}

std::vector<std::string> TEZgeomDlg::ErrorsOfRows() {
    TakeEdits();
    std::vector<std::string> errors = model_.EvaluateRows();
    table_->InvalidateTable();
    return errors;
}

void TEZgeomDlg::RowsChanged() {
    const std::vector<std::string> errors = model_.EvaluateRows();
    table_->InvalidateTable();
    SetStatus(Joined(errors));
}

void TEZgeomDlg::SetStatus(const std::string& text) { status_->SetCaption(text); }

std::string TEZgeomDlg::StatusText() const { return status_->Caption(); }

void TEZgeomDlg::AddRow() {
    TakeEdits();
    model_.InsertRow(table_->ActiveRow());
    table_->InvalidateTable();
}

void TEZgeomDlg::DeleteRow() {
    TakeEdits();
    model_.DeleteRow(table_->ActiveRow());
    table_->InvalidateTable();
}

void TEZgeomDlg::ClearAll() {
    TakeEdits();
    model_.ClearAll();
    table_->InvalidateTable();
}

bool TEZgeomDlg::BuildProfile() {
    built_ = {};
    const std::vector<std::string> errors = ErrorsOfRows();
    double start[2] = {0, 0};
    TEdit* boxes[2] = {first_, second_};
    TGroupBox* groups[2] = {firstGroup_, secondGroup_};
    std::vector<std::string> problems = errors;
    for (int i = 0; i < 2; ++i)
        if (!TryEvaluateText(boxes[i]->Text(), start[i], false))
            problems.push_back(groups[i]->Caption() + ": \"" + boxes[i]->Text() + "\" is no number");
    if (!problems.empty()) {
        window_ = TEasyGeometry::PreviewWindow({});
        SetStatus(Joined(problems));
        Redraw();
        return false;
    }
    built_ = model_.Build(start[0], start[1]);
    window_ = TEasyGeometry::PreviewWindow(built_.Elements);
    std::vector<std::string> told;
    if (!built_.Error.empty()) told.push_back(built_.Error);
    told.insert(told.end(), built_.Notes.begin(), built_.Notes.end());
    SetStatus(Joined(told));
    Redraw();
    return true;
}

void TEZgeomDlg::ShowProfile() { BuildProfile(); }

void TEZgeomDlg::Redraw() {
    const int w = std::max(1, preview_->ClientWidth()), h = std::max(1, preview_->ClientHeight());
    bitmap_.SetSize(w, h);
    TCanvasPlotSurface surface(bitmap_.Canvas(), 96);
    Trwindow d;
    d.SetRecording(false);
    d.SetBlackBackground(false);
    d.Reset(surface);
    d.SetAspect(w, h);
    d.SetWindow(window_.XMin, window_.YMin, window_.XMax, window_.YMax);
    d.SetViewport(surface);
    d.SetPerspective(false, 0, 0, 0);
    d.Clear(surface);
    if (axis_->Checked()) d.DrawAxisTripod(surface, false);
    surface.SetPenMode(TPlotPenMode::Copy);
    surface.SetPenColor(ColorOfIndex(13));
    surface.SetPenStyle(TPlotPenStyle::Solid);
    for (const tgEntity& e : built_.Elements) {
        if (e.IsLine()) {
            d.MoveTo(surface, e.X(), e.Y(), 0);
            d.LineTo(surface, e.XE(), e.YE(), 0);
        } else if (e.IsArc()) {
            d.DrawArc(surface, true, e.X(), e.Y(), e.R(), e.SA(), e.FA(), 0, 0);
        }
    }
    preview_->Invalidate();
}

void TEZgeomDlg::Ok() {
    if (!BuildProfile()) {
        MessageDlg(StatusText(), MsgDlgType::mtError, mbOK);
        return;
    }
    if (!built_.Error.empty() &&
        MessageDlg(built_.Error + "\n\nOnly the rows before it go to the workshop.", MsgDlgType::mtWarning,
                   mbOKCancel) != mrOk)
        return;
    if (OnSend && !OnSend(built_.Elements)) return;
    form_->SetModalResult(mrOk);
}

void TEZgeomDlg::Cancel() {
    built_.Elements.clear();
    form_->SetModalResult(mrCancel);
}

void TEZgeomDlg::SaveFile() {
    const std::vector<std::string> errors = ErrorsOfRows();
    if (!errors.empty()) {
        SetStatus(Joined(errors));
        MessageDlg(Joined(errors) + "\n\nThe table was not saved.", MsgDlgType::mtError, mbOK);
        return;
    }
    std::string file;
    if (!SaveFileDialog("Save EZ Geometry", folder_, kSaveFilter, "EZG", "", file)) return;
    folder_ = ExtractFilePath(file);
    std::string error;
    if (!model_.SaveFile(file, error)) MessageDlg(error, MsgDlgType::mtError, mbOK);
}

void TEZgeomDlg::LoadFile() {
    TakeEdits();
    std::vector<std::string> files;
    if (!OpenFilesDialog("Load EZ Geometry", folder_, kOpenFilter, "EZG", false, files) || files.empty()) return;
    folder_ = ExtractFilePath(files.front());
    std::string error;
    if (!model_.LoadFile(files.front(), error)) MessageDlg(error, MsgDlgType::mtError, mbOK);
    table_->InvalidateTable();
}

}  // namespace nv

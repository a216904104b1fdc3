#include "plotter/operations_dlg.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "controls/misc/notebook.h"
#include "controls/table/entry_cells.h"
#include "controls/table/glyph_cells.h"
#include "controls/table/table_grid.h"
#include "controls/table/text_cells.h"
#include "platform/base/message_box.h"
#include "platform/gui/check_box.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/component.h"
#include "platform/gui/edit.h"
#include "platform/gui/group_box.h"
#include "platform/gui/menu.h"
#include "platform/gui/menu_bar.h"
#include "platform/gui/static_text.h"
#include "platform/gui/tool_bar.h"
#include "plotter/core/rwindow.h"
#include "plotter/op_history_dlg.h"
#include "plotter/plot_dialogs.h"
#include "plotter/plot_print.h"
#include "shell/core/html_help.h"
#include "shell/maths/wmathlib.h"

namespace nv {

using namespace platform;

namespace {

constexpr const char* kFilter = "Operation Files (*.OPF)|*.OPF";
enum { kListPage = 0, kDetailsPage = 1, kShapePage = 2 };
enum { kCurrentCol = 0, kNumberCol = 1, kPostCol = 2, kColorCol = 3, kDescriptionCol = 4 };

template <size_t N>
void Put(char (&buffer)[N], const std::string& text) {
    const size_t n = std::min(text.size(), N - 1);
    std::memcpy(buffer, text.data(), n);
    std::memset(buffer + n, 0, N - n);
}

template <size_t N>
std::string Get(const char (&buffer)[N]) {
    return std::string(buffer, strnlen(buffer, N));
}

std::vector<std::string> Names(const char* const* names, int count) { return {names, names + count}; }

}  // namespace

// The white box the tool picture is drawn in; a click draws it again.
class TToolPreviewBox : public TWinControl {
public:
    explicit TToolPreviewBox(TComponent* owner) : TWinControl(owner), bitmap_(1, 1) { SetColor(clWhite); }
    TBitmap& Bitmap() { return bitmap_; }
    std::function<void()> OnClick;
    void WndProc(Msg& msg) override {
        switch (msg.id) {
            case WM_ERASEBKGND: msg.result = 1; return;
            case WM_PAINT: {
                TCanvas& c = PaintCanvas();
                const TRect r = IntersectRect(PaintRect(), TRect{0, 0, bitmap_.Width(), bitmap_.Height()});
                if (!r.IsEmpty()) c.CopyRect(r, bitmap_, r);
                return;
            }
            case WM_LBUTTONUP:
                if (OnClick) OnClick();
                return;
            default: TWinControl::WndProc(msg);
        }
    }

private:
    TBitmap bitmap_;
};

TOperationsdlg::TOperationsdlg(TOperationTable& table) : table_(table), form_(std::make_unique<TForm>()) { Build(); }

TOperationsdlg::~TOperationsdlg() {
    if (grid_) {
        grid_->StopEditing(false);
        grid_->OnGetCellData = nullptr;
        grid_->OnGetCellAttributes = nullptr;
        grid_->OnActiveCellChanged = nullptr;
        grid_->OnActiveCellMoving = nullptr;
        grid_->OnDoneEdit = nullptr;
        grid_->OnBeginEdit = nullptr;
        grid_->OnDblClick = nullptr;
    }
    if (notebook_) notebook_->OnPageChange = nullptr;
}

void TOperationsdlg::Build() {
    TForm& f = *form_;
    f.SetCaption("Machining Operations Manager");
    f.SetBounds(0, 0, 780, 480);
    if (!FindController(&f)) new TUiController(&f);

    auto* bar = new TMenuBar(&f, &f);
    bar->SetAlign(TAlign::alTop);
    TMainMenu& menu = bar->Menu();
    TMenuItem& file = menu.AddMenu("&File");
    TMenuItem* retrieve = &file.Add("&Retrieve File", [this] { RetrieveFile(); });
    TMenuItem* save = &file.Add("&Save File", [this] { SaveFile(); });
    file.AddSeparator();
    TMenuItem* exitItem = &file.Add("E&xit Operations", [this] { form_->SetModalResult(mrOk); });
    TMenuItem& edit = menu.AddMenu("&Edit");
    menuItems_ = {retrieve, save, exitItem,
                  &edit.Add("&Renumber", [this] { Renumber(); }),
                  &edit.Add("Delete &Current", [this] { DeleteCurrent(); }),
                  &edit.Add("Delete &All", [this] { DeleteAll(); })};
    edit.AddSeparator();
    TMenuItem* history = &edit.Add("Select From &History", [this] { SelectFromHistory(); });
    menuItems_.push_back(history);
    TMenuItem& help = menu.AddMenu("&Help");
    menuItems_.push_back(&help.Add("&Help", [] { ShowHelpContext(10021); }));

    toolBar_ = new TToolBar(&f, &f);
    toolBar_->SetAlign(TAlign::alTop);
    toolButtons_ = {&toolBar_->AddButton("Open", "Retrive an Operation File", retrieve),
                    &toolBar_->AddButton("Save", "Save an Operation File", save),
                    &toolBar_->AddButton("History", "Select From Operation History", history),
                    &toolBar_->AddButton("Exit", "Exit from Operations Setup", exitItem)};

    notebook_ = new TUiNotebook(&f);
    notebook_->SetParentControl(&f);
    notebook_->SetAlign(TAlign::alClient);
    notebook_->SetVisible(true);
    notebook_->SetLoading(true);
    const char* captions[3] = {"Operation &List", "&Details", "Tool &Shape"};
    for (const char* c : captions) TUiCollectibleControl::Make<TUiTabPage>(notebook_)->SetCaption(c);
    notebook_->SetTabOrientation(toRight);
    notebook_->SetLoading(false);
    notebook_->SetPageIndex(kListPage);
    BuildGrid(*notebook_->PageByIndex(kListPage));
    BuildDetails(*notebook_->PageByIndex(kDetailsPage));
    BuildToolShape(*notebook_->PageByIndex(kShapePage));
    notebook_->OnPageChange = [this](TUiNotebook&, int index, bool& allow) { allow = PageChange(index); };
    f.Realign();
}

void TOperationsdlg::BuildGrid(TWinControl& page) {
    TForm& f = *form_;
    grid_ = new TUiTable(&f);
    grid_->SetParentControl(&page);
    grid_->SetAlign(TAlign::alClient);
    grid_->SetVisible(true);
    auto* head = new TUiTCColHead(&f);
    head->SetShowLetters(false);
    head->SetUseASCIIZStrings(true);
    auto* readOnly = new TUiTCString(&f);
    readOnly->SetUseASCIIZStrings(true);
    readOnly->SetAccess(otxReadOnly);
    // Operation numbers are unsigned words; 65535 stands for an empty slot.
    number_ = new TUiTCNumericField(&f);
    number_->SetDataType(TNumericDataType::nftWord);
    number_->SetPictureMask("99999");
    number_->SetRangeLo("0");
    number_->SetRangeHi("65534");
    TUiTCNumericField* number = number_;
    auto* post = new TUiTCCheckBox(&f);
    auto* text = new TUiTCString(&f);
    text->SetUseASCIIZStrings(true);
    text->SetMaxLength(80);
    grid_->SetColCount(5);
    grid_->SetLockedRows(1);
    grid_->SetLockedCols(0);
    grid_->SetLockedRowsCell(head);
    grid_->SetRowLimit(OperationSlots + 1);
    grid_->SetOptions(grid_->Options().Include(otoNoRowResizing).Include(otoNoColResizing));
    TUiBaseTableCell* cells[5] = {readOnly, number, post, readOnly, text};
    const int widths[5] = {73, 46, 44, 52, 345};
    const char* titles[5] = {"Current", "Op#", "Post", "Color", "Description"};
    for (int c = 0; c < 5; ++c) {
        grid_->Columns().Column(c)->SetDefaultCell(cells[c]);
        grid_->Columns().Column(c)->SetWidth(widths[c]);
        std::strncpy(headings_[c].data(), titles[c], headings_[c].size() - 1);
    }
    grid_->OnGetCellData = [this](TComponent*, int r, int c, TUiCellDataPurpose purpose, TUiCellData& d) {
        if (c < 0 || c > 4) return;
        if (r == 0) {
            d = {headings_[c].data(), headings_[c].size()};
            return;
        }
        if (r < 1 || r > OperationSlots || c == kColorCol) return;
        Row& row = rows_[size_t(r)];
        // An empty row shows nothing; what is typed into it is taken.
        if (purpose != dpSave) {
            if (table_.Slot(r).Empty()) return;
            FillRow(r);
        }
        switch (c) {
            case kCurrentCol: d = {row.current, sizeof row.current}; break;
            case kNumberCol: d = {&row.number, sizeof row.number}; break;
            case kPostCol: d = {&row.post, 1}; break;
            case kDescriptionCol: d = {row.description, sizeof row.description}; break;
            default: break;
        }
    };
    grid_->OnGetCellAttributes = [this](TComponent*, int r, int c, TUiCellAttributes& a) {
        if (c == kColorCol && r >= 1 && r <= OperationSlots && !table_.Slot(r).Empty())
            a.Color = ColorOfIndex(table_.Slot(r).ColorIndex);
    };
    grid_->OnBeginEdit = [this](TComponent*, int r, int c, bool&) {
        if (c == kNumberCol) StartRowFromPrevious(table_, r);
    };
    grid_->OnDoneEdit = [this](TComponent*, int r, int c) { RowEdited(r, c); };
    grid_->OnActiveCellMoving = [this](TComponent*, uint16_t, int&, int&) {
        if (grid_->ActiveCol() != kNumberCol) return;
        editedRow_ = grid_->ActiveRow();
        editedNumber_ = editedRow_ >= 1 && editedRow_ <= OperationSlots ? table_.Slot(editedRow_).OpNumber : -1;
    };
    grid_->OnActiveCellChanged = [this](TComponent*, int, int) {
        if (editedRow_ < 1 || editedRow_ > OperationSlots) return;
        const bool changed = table_.Slot(editedRow_).OpNumber != editedNumber_;
        editedRow_ = -1;
        if (!changed) return;
        table_.SortOperations();
        Repaint();
    };
    grid_->OnDblClick = [this](TComponent*) {
        const int r = grid_->ActiveRow(), c = grid_->ActiveCol();
        if (r < 1 || r > OperationSlots || table_.Slot(r).Empty()) return;
        if (c == kCurrentCol) {
            table_.SetCurrentOperation(table_.Slot(r).OpNumber);
            grid_->InvalidateColumn(kCurrentCol);
        } else if (c == kColorCol) {
            int index = table_.Slot(r).ColorIndex;
            if (!ChooseStandardColor(index)) return;
            table_.Slot(r).ColorIndex = uint8_t(std::clamp(index, 1, 15));
            grid_->InvalidateColumn(kColorCol);
        }
    };
}

void TOperationsdlg::FillRow(int slot) {
    const TOperationRecord& op = table_.Slot(slot);
    Row& row = rows_[size_t(slot)];
    Put(row.current, op.OpNumber == table_.CurrentOperation() ? "Yes" : "   ");
    row.number = uint16_t(op.OpNumber);
    row.post = op.PostFlags & 1;
    Put(row.description, op.Description1);
}

void TOperationsdlg::RowEdited(int r, int c) {
    if (r < 1 || r > OperationSlots) return;
    TOperationRecord& op = table_.Slot(r);
    Row& row = rows_[size_t(r)];
    switch (c) {
        case kNumberCol:
            // The cell's field keeps the number within 0 to 65534 (65535 reads as an empty slot).
            if (row.number != 0xFFFF) op.OpNumber = int16_t(row.number);
            break;
        // The check box is bit 0 of the operation's own flags, so that it
        // follows the operation when the rows are sorted or reloaded.
        case kPostCol: op.PostFlags = uint8_t((op.PostFlags & ~1u) | (row.post == 1 ? 1u : 0u)); break;
        case kDescriptionCol: op.Description1 = Get(row.description); break;
        default: break;
    }
}

void TOperationsdlg::BuildDetails(TWinControl& page) {
    TForm& f = *form_;
    auto label = [&](const std::string& text, int x, int y, int w = 120) {
        auto* l = new TStaticText(&f, &page, text);
        l->SetBounds(x, y + 3, w, 18);
        return l;
    };
    auto edit = [&](const std::string& text, int x, int y, int w = 90, TStaticText** l = nullptr) {
        TStaticText* made = label(text, x, y);
        if (l) *l = made;
        auto* e = new TEdit(&f, &page, true);
        e->SetBounds(x + 124, y, w, 22);
        return e;
    };
    auto combo = [&](int x, int y, int w, const std::vector<std::string>& items) {
        auto* c = new TComboBox(&f, &page);
        c->SetItems(items);
        c->SetBounds(x, y, w, 24);
        return c;
    };
    opNumber_ = edit("Operation #", 8, 8);
    label("Operation Type", 250, 8);
    opType_ = combo(374, 8, 110, Names(OperationTypeNames, 2));
    opType_->OnChange = [this] {
        fields_.OpType = opType_->ItemIndex();
        ApplyDetailsLayout();
    };
    toolNumber_ = edit("Tool Number", 8, 36);
    offsetNumber_ = edit("Offset Number", 250, 36);
    fixtureOffset_ = edit("Fixture Offset #", 8, 64);
    toolDiameter_ = edit("Tool Diameter", 250, 64, 90, &diameterLabel_);
    stock_ = edit("Stock Allowance", 8, 92);
    placeLabel_ = label("Corner Radius", 250, 92);
    cornerRadius_ = new TEdit(&f, &page, true);
    cornerRadius_->SetBounds(374, 92, 90, 22);
    latheComp_ = combo(374, 92, 130, Names(LatheCompNames, 6));
    // The two groups: a pair of choices on the left, the value beside them.
    auto group = [&](const char* caption, int x, int width, const char* first, const char* second,
                     TRadioButton*& a, TRadioButton*& b, TEdit*& value, int valueX, int valueY) {
        auto* g = new TGroupBox(&f, &page, caption);
        g->SetBounds(x, 124, width, 80);
        a = new TRadioButton(&f, g, first);
        a->SetBounds(10, 20, 60, 20);
        b = new TRadioButton(&f, g, second);
        b->SetBounds(10, 46, 60, 20);
        value = new TEdit(&f, g, true);
        value->SetBounds(valueX, valueY, 90, 22);
        return g;
    };
    group("Feed", 8, 230, "IPM", "IPR", ipm_, ipr_, feed_, 90, 30);
    TGroupBox* spindle = group("Spindle / Speed", 250, 300, "RPM", "CSS", rpm_, css_, speed_, 80, 20);
    forward_ = new TCheckBox(&f, spindle, "Forward");
    forward_->SetBounds(80, 48, 90, 20);
    spindleRange_ = new TComboBox(&f, spindle);
    spindleRange_->SetItems(Names(SpindleRangeNames, 5));
    spindleRange_->SetBounds(180, 20, 100, 24);
    label("Coolant :", 8, 212);
    coolant_ = combo(132, 212, 90, Names(CoolantNames, 3));
    for (int i = 0; i < 3; ++i) {
        if (i == 0) label("Description:", 8, 244);
        descriptions_[size_t(i)] = new TEdit(&f, &page, true);
        descriptions_[size_t(i)]->SetMaxLength(80);
        descriptions_[size_t(i)]->SetBounds(132, 244 + 28 * i, 420, 22);
    }
    for (TEdit* e : {toolDiameter_, stock_, feed_, speed_}) e->OnExit = [this, e] { ValidateReal(*e); };
    cornerRadius_->OnExit = [this] {
        ValidateReal(*cornerRadius_);
        double r = 0, d = 0;
        if (TryEvaluateText(cornerRadius_->Text(), r, false) && TryEvaluateText(toolDiameter_->Text(), d, false) &&
            2 * r > d) {
            std::string t;
            FormatReal(false, t, d / 2);
            cornerRadius_->SetText(t);
        }
    };
}

void TOperationsdlg::BuildToolShape(TWinControl& page) {
    TForm& f = *form_;
    auto* shapeLabel = new TStaticText(&f, &page, "Tool Shape");
    shapeLabel->SetBounds(8, 11, 170, 18);
    shape_ = new TComboBox(&f, &page);
    shape_->SetItems(Names(ToolShapeNames, 9));
    shape_->SetBounds(180, 8, 130, 24);
    shape_->OnChange = [this] { RefreshToolPreview(); };
    orientationLabel_ = new TStaticText(&f, &page, "Tool Orientation (Lathes)");
    orientationLabel_->SetBounds(8, 39, 170, 18);
    orientation_ = new TComboBox(&f, &page);
    orientation_->SetItems(Names(ToolOrientationNames, 6));
    orientation_->SetBounds(180, 36, 130, 24);
    orientation_->OnChange = [this] { RefreshToolPreview(); };
    for (int i = 0; i < 7; ++i) {
        shapeLabels_[size_t(i)] = new TStaticText(&f, &page, "");
        shapeLabels_[size_t(i)]->SetBounds(8, 71 + 28 * i, 170, 18);
        TEdit* e = shapeEdits_[size_t(i)] = new TEdit(&f, &page, true);
        e->SetBounds(180, 68 + 28 * i, 100, 22);
        e->OnExit = [this, e] {
            ValidateReal(*e);
            RefreshToolPreview();
        };
    }
    previewLabel_ = new TStaticText(&f, &page, "Tool Preview, Op# ");
    previewLabel_->SetBounds(330, 8, 250, 18);
    preview_ = new TToolPreviewBox(&f);
    preview_->SetParentControl(&page);
    preview_->SetBounds(330, 30, 300, 300);
    preview_->SetVisible(true);
    preview_->Bitmap().SetSize(300, 300);
    preview_->OnClick = [this] { RefreshToolPreview(); };
}

int TOperationsdlg::ActiveSlot() const { return std::clamp(grid_->ActiveRow(), 1, OperationSlots); }

void TOperationsdlg::ReadFields() {
    TOperationFields& f = fields_;
    f.OpNumber = opNumber_->Text();
    f.OpType = opType_->ItemIndex();
    f.ToolNumber = toolNumber_->Text();
    f.OffsetNumber = offsetNumber_->Text();
    f.FixtureOffset = fixtureOffset_->Text();
    f.ToolDiameter = toolDiameter_->Text();
    f.Stock = stock_->Text();
    f.Feed = feed_->Text();
    f.Speed = speed_->Text();
    f.CornerRadius = cornerRadius_->Text();
    f.Ipm = ipm_->Checked();
    f.Rpm = rpm_->Checked();
    f.Forward = forward_->Checked();
    f.SpindleRange = std::max(0, spindleRange_->ItemIndex());
    f.Coolant = std::max(0, coolant_->ItemIndex());
    f.LatheComp = std::max(0, latheComp_->ItemIndex());
    for (size_t i = 0; i < 3; ++i) f.Description[i] = descriptions_[i]->Text();
    f.ToolShape = std::max(0, shape_->ItemIndex());
    f.Orientation = std::max(0, orientation_->ItemIndex());
    for (size_t i = 0; i < 7; ++i) f.Shape[i] = shapeEdits_[i]->Text();
}

void TOperationsdlg::WriteFields() {
    const TOperationFields& f = fields_;
    opNumber_->SetText(f.OpNumber);
    opType_->SetItemIndex(f.OpType);
    toolNumber_->SetText(f.ToolNumber);
    offsetNumber_->SetText(f.OffsetNumber);
    fixtureOffset_->SetText(f.FixtureOffset);
    toolDiameter_->SetText(f.ToolDiameter);
    stock_->SetText(f.Stock);
    feed_->SetText(f.Feed);
    speed_->SetText(f.Speed);
    cornerRadius_->SetText(f.CornerRadius);
    ipm_->SetChecked(f.Ipm);
    ipr_->SetChecked(!f.Ipm);
    rpm_->SetChecked(f.Rpm);
    css_->SetChecked(!f.Rpm);
    forward_->SetChecked(f.Forward);
    spindleRange_->SetItemIndex(f.SpindleRange);
    coolant_->SetItemIndex(f.Coolant);
    latheComp_->SetItemIndex(f.LatheComp);
    for (size_t i = 0; i < 3; ++i) descriptions_[i]->SetText(f.Description[i]);
    shape_->SetItemIndex(f.ToolShape);
    orientation_->SetItemIndex(f.Orientation);
    for (size_t i = 0; i < 7; ++i) shapeEdits_[i]->SetText(f.Shape[i]);
    ApplyDetailsLayout();
}

void TOperationsdlg::ApplyDetailsLayout() {
    const TDetailsLayout l = DetailsLayout(fields_);
    placeLabel_->SetCaption(l.PlaceLabel);
    cornerRadius_->SetVisible(l.CornerRadiusShown);
    cornerRadius_->SetEnabled(l.CornerRadiusShown);
    latheComp_->SetVisible(l.LatheCompShown);
    latheComp_->SetEnabled(l.LatheCompShown);
    if (diameterLabel_) diameterLabel_->SetCaption(l.DiameterLabel);
}

bool TOperationsdlg::Store() {
    std::string error;
    if (StoreOperation(fields_, ActiveRecord(), error)) return true;
    ErrorBox(error);
    return false;
}

bool TOperationsdlg::PageChange(int page) {
    ReadFields();
    if (previousPage_ == kShapePage) {
        ToolShapeToDetails(fields_);
        if (!Store()) return false;
    }
    if (previousPage_ == kDetailsPage) {
        DetailsToToolShape(fields_);
        // The values just typed reach the record before both pages are
        // filled from it again.
        if (!Store()) return false;
    }
    if (page != kListPage) ShowOperation(ActiveRecord(), fields_);
    WriteFields();
    if (page == kListPage) {
        table_.SortOperations();
        Repaint();
    }
    if (page == kShapePage) {
        previewLabel_->SetCaption("Tool Preview, Op# " + std::to_string(ActiveRecord().OpNumber));
        RefreshToolPreview();
    }
    previousPage_ = page;
    return true;
}

void TOperationsdlg::RefreshToolPreview() {
    ReadFields();
    const TToolShapeLayout l = ToolShapeLayout(fields_);
    const TToolPreview p = BuildToolPreview(fields_, image_);
    orientation_->SetEnabled(l.OrientationEnabled);
    orientationLabel_->SetEnabled(l.OrientationEnabled);
    for (size_t i = 0; i < 7; ++i) {
        shapeLabels_[i]->SetCaption(l.Label[i]);
        shapeLabels_[i]->SetEnabled(l.LabelEnabled[i]);
        shapeEdits_[i]->SetEnabled(l.EditEnabled[i]);
        if (shapeEdits_[i]->Text() != fields_.Shape[i]) shapeEdits_[i]->SetText(fields_.Shape[i]);
    }
    DrawToolBitmap(preview_->Bitmap(), image_, p.Perspective, p.Xmin, p.Ymin, p.Xmax, p.Ymax, 13);
    preview_->Invalidate();
}

const TBitmap& TOperationsdlg::Preview() const { return preview_->Bitmap(); }

std::string TOperationsdlg::PreviewCaption() const { return previewLabel_->Caption(); }

void TOperationsdlg::FormShow() {
    previousPage_ = notebook_->PageIndex();
    ShowOperation(ActiveRecord(), fields_);
    WriteFields();
    Repaint();
}

void TOperationsdlg::FormClose() {
    if (notebook_->PageIndex() != kListPage) notebook_->SetPageIndex(kListPage);
    // An open cell edit is saved, with the events of leaving the cell.
    grid_->SetActiveCell(ActiveSlot(), kCurrentCol);
    grid_->StopEditing(true);
    RefreshToolPreview();
}

int TOperationsdlg::ShowModal() {
    FormShow();
    const int result = form_->ShowModal();
    FormClose();
    return result;
}

void TOperationsdlg::Repaint() { grid_->InvalidateTable(); }

void TOperationsdlg::ErrorBox(const std::string& text) { MessageDlg(text, MsgDlgType::mtError, mbOK); }

void TOperationsdlg::ValidateReal(TEdit& e) {
    const TEditFieldEvaluation v = EvaluateEditFieldText(e.Text());
    if (v.Code == 0) {
        if (e.Text() != v.Text) e.SetText(v.Text);
        return;
    }
    ShowEditFieldError(v);
    e.SetFocus();
}

void TOperationsdlg::RetrieveFile() {
    std::vector<std::string> files;
    if (!OpenFilesDialog("Retrive an Operation File", "", kFilter, "OPF", false, files) || files.empty()) return;
    std::string error;
    if (!table_.LoadOperationsFile(files.front(), error)) ErrorBox(error);
    ShowOperation(ActiveRecord(), fields_);
    WriteFields();
    Repaint();
}

void TOperationsdlg::SaveFile() {
    grid_->StopEditing(true);
    std::string file, error;
    if (!SaveFileDialog("Save an Operation File", "", kFilter, "OPF", "", file)) return;
    if (!table_.SaveOperationsFile(file, error)) ErrorBox(error);
}

void TOperationsdlg::Renumber() {
    std::string text = "10";
    // Cancel renumbers nothing.
    if (!InputQuery("Operations", "Increment to Renumber By", text)) return;
    int increment = 10;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), increment);
    if (ec != std::errc() || p != text.data() + text.size()) increment = 10;
    std::string error;
    if (!RenumberOperations(table_, increment, error)) ErrorBox(error);
    Repaint();
}

void TOperationsdlg::DeleteCurrent() {
    if (table_.CurrentSlot() < 0) return;
    const std::string question = "Sure You Want to Delete OP " + std::to_string(table_.CurrentOperation());
    if (MessageDlg(question, MsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    DeleteCurrentOperation(table_);
    Repaint();
}

void TOperationsdlg::DeleteAll() {
    if (MessageDlg("Are You Sure you want to delete All Operations?", MsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    table_.ClearOperations();
    Repaint();
}

void TOperationsdlg::SelectFromHistory() {
    TOphistoryDlg& history = OphistoryDlg();
    if (history.ShowModal() != mrOk) return;
    const TOperationRecord op = history.GetSelectedOperation();
    if (op.Empty()) return;
    if (!PlaceOperation(table_, op)) ErrorBox("All " + std::to_string(OperationSlots) + " operations are in use");
    Repaint();
}

TMenuItem* TOperationsdlg::MenuItem(const std::string& caption) const {
    for (TMenuItem* m : menuItems_)
        if (m->Caption() == caption) return m;
    return nullptr;
}

TToolButton* TOperationsdlg::ToolButton(const std::string& hint) const {
    for (TToolButton* b : toolButtons_)
        if (b->Hint() == hint) return b;
    return nullptr;
}

TEdit* TOperationsdlg::FieldEdit(const std::string& name) const {
    if (name.size() == 4 && name.compare(0, 3, "Edp") == 0 && name[3] >= '1' && name[3] <= '7')
        return shapeEdits_[size_t(name[3] - '1')];
    const std::pair<const char*, TEdit*> named[] = {
        {"Operation #", opNumber_},     {"Tool Number", toolNumber_},   {"Offset Number", offsetNumber_},
        {"Fixture Offset #", fixtureOffset_}, {"Tool Diameter", toolDiameter_}, {"Stock Allowance", stock_},
        {"Feed", feed_},                {"Speed", speed_},              {"Corner Radius", cornerRadius_},
        {"Description 1", descriptions_[0]}, {"Description 2", descriptions_[1]},
        {"Description 3", descriptions_[2]}};
    for (const auto& [n, e] : named)
        if (name == n) return e;
    return nullptr;
}

std::string TOperationsdlg::CellText(int row, int col) {
    if (col == kPostCol) return {};
    TUiCellData d;
    if (grid_->OnGetCellData) grid_->OnGetCellData(grid_, row, col, dpPaint, d);
    if (col == kNumberCol && row > 0) return number_->DisplayText(d);
    return d.data ? std::string(static_cast<const char*>(d.data), strnlen(static_cast<const char*>(d.data), d.capacity))
                  : std::string();
}

}  // namespace nv

#include "controls/table/entry_cells.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/virtual_keys.h"
#include "platform/gui/gui_types.h"
#include "platform/gui/window.h"

namespace nv {

using namespace platform;

namespace {

// The largest value layout of any field kind: a counted string of 255
// characters. The working buffers have this much room whatever the size.
constexpr size_t kMaxValueBytes = 256;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

template <class Editor>
TUiBaseEntryField* MakeEditor(TComponent* owner, TUiTCBaseEntryField* cell) {
    auto* f = new Editor(owner);
    f->CellOwner = cell;
    return f;
}

}  // namespace

TUiCellLogEvent& TableCellLog() {
    static TUiCellLogEvent log = [](const std::string& line) { std::fprintf(stderr, "table cell: %s\n", line.c_str()); };
    return log;
}

void LogTableCellError(const std::string& line) {
    if (TableCellLog()) TableCellLog()(line);
}

// ---- the in-place editor ----------------------------------------------------------

bool TUiTCFieldEditorLink::FilterMessage(TUiBaseEntryField& field, Msg& msg) {
    switch (msg.id) {
        case WM_CHAR: return msg.wParam == 9;  // Tab moves the grid, it types nothing
        case WM_KEYDOWN: {
            if (!CellOwner) return false;
            TWMKey key{static_cast<uint16_t>(msg.wParam), static_cast<int32_t>(msg.lParam)};
            const uint8_t answer = CellOwner->FilterTableKey(key);
            bool toTable = answer == kaTable;
            if (answer == kaNavigation) {
                switch (key.CharCode) {
                    // A value that fails its validation keeps these keys (and reports).
                    case VK_PRIOR: case VK_NEXT: case VK_UP: case VK_DOWN: toTable = field.CheckValid(); break;
                    default: break;
                }
            }
            if (!toTable) return false;
            if (key.CharCode == VK_ESCAPE) field.Restore();  // the grid's cancel finds the old text
            CellOwner->PassKeyToTable(key);
            msg.result = 0;
            return true;
        }
        default: return false;
    }
}

void TUiTCFieldEditorLink::AddDialogCodes(Msg& msg) const {
    if (!CellOwner || !CellOwner->Table()) return;
    if (CellOwner->TableOptionTabToArrow()) msg.result |= DLGC_WANTTAB;
    if (CellOwner->TableOptionEnterToArrow()) msg.result |= DLGC_WANTALLKEYS;
}

void TUiTCFieldEditorLink::PassArrow(bool next) const {
    if (CellOwner) CellOwner->PassKeyToTable(TWMKey{static_cast<uint16_t>(next ? VK_RIGHT : VK_LEFT), 0});
}

// ---- the cell -----------------------------------------------------------------------

TUiTCBaseEntryField::TUiTCBaseEntryField(TComponent* owner) : TUiTCBaseString(owner) {}

TUiTCBaseEntryField::~TUiTCBaseEntryField() {
    // The fields are the cell's own components; they go with it, but first
    // the edit field forgets the events that point back here.
    HandEvents(false);
}

void TUiTCBaseEntryField::HandEvents(bool on) {
    if (!editField_) return;
    TUiBaseEntryField& f = *editField_;
    f.OnChange = on ? OnChange : nullptr;
    f.OnError = on ? OnError : nullptr;
    f.OnUserCommand = on ? OnUserCommand : nullptr;
    f.OnUserValidation = on ? OnUserValidation : nullptr;
    HandFocusEvents(f, on);
}

void TUiTCBaseEntryField::CreateFields() {
    for (TUiBaseEntryField** f : {&editField_, &paintField_}) {
        *f = CreateEditField(this);
        (*f)->FreeNotification(this);
        (*f)->SetVisible(false);
        // The editor covers the cell; its height never follows the font.
        (*f)->SetAutoSize(false);
    }
}

void TUiTCBaseEntryField::Notification(TComponent* c, TOperation op) {
    TUiTCBaseString::Notification(c, op);
    if (op != TOperation::opRemove) return;
    if (c == editField_) editField_ = nullptr;
    if (c == paintField_) paintField_ = nullptr;
}

void TUiTCBaseEntryField::SetDecimalPlaces(int n) {
    ForBoth([n](TUiBaseEntryField& f) { f.SetDecimalPlaces(n); });
}
void TUiTCBaseEntryField::SetMaxLength(int n) {
    ForBoth([n](TUiBaseEntryField& f) { f.SetMaxLength(n); });
}
void TUiTCBaseEntryField::SetOptions(TUiEntryFieldOptions o) {
    ForBoth([o](TUiBaseEntryField& f) { f.SetOptions(o); });
}
void TUiTCBaseEntryField::SetPadChar(char c) {
    ForBoth([c](TUiBaseEntryField& f) { f.SetPadChar(c); });
}
void TUiTCBaseEntryField::SetPasswordChar(char c) {
    ForBoth([c](TUiBaseEntryField& f) { f.SetPasswordChar(c); });
}

TUiController* TUiTCBaseEntryField::TableController() const {
    return Table() ? Table()->Controller() : nullptr;
}

bool TUiTCBaseEntryField::Fits(TUiCellData data, const char* what) const {
    const size_t size = static_cast<size_t>(DataSize());
    if (data.Holds(size)) return true;
    LogTableCellError(std::string(what) + ": the cell's data holds " + std::to_string(data.capacity) +
                      " bytes, its value needs " + std::to_string(size) + "; the data is left alone");
    return false;
}

std::string TUiTCBaseEntryField::DisplayText(TUiCellData data) {
    if (!data.data || !paintField_ || !Fits(data, "painting")) return {};
    // The value is laid out in a buffer of the largest layout, so that a
    // counted string whose length byte promises more than the value's size
    // is read within the cell's own bytes.
    uint8_t value[kMaxValueBytes + 4] = {};
    std::memcpy(value, data.data, static_cast<size_t>(DataSize()));
    TUiBaseEntryFieldModel& model = paintField_->BaseModel();
    model.SetValue(value);
    std::string text = model.DisplayText().substr(0, 255);
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

void TUiTCBaseEntryField::PaintCell(TCanvas& canvas, const TRect& cellRect, int rowNum, int colNum,
                                    const TUiCellAttributes& cellAttr, TUiCellData data) {
    TUiBaseTableCell::PaintCell(canvas, cellRect, rowNum, colNum, cellAttr, data);
    if (cellAttr.Access == otxInvisible || !data.data) return;
    std::string text;
    try {
        // The paint field formats without a window; the controller only lends its epoch.
        if (TUiController* c = TableController()) paintField_->SetController(c);
        text = DisplayText(data);
    } catch (const std::exception& e) {
        // Painting goes on with the background alone.
        LogTableCellError(std::string("painting row ") + std::to_string(rowNum) + ", column " +
                          std::to_string(colNum) + ": " + e.what());
        return;
    }
    if (!text.empty()) DrawCellText(canvas, cellRect, text, cellAttr);
}

WindowHandle TUiTCBaseEntryField::GetEditorWindow() const {
    return editing_ && editField_ && editField_->HandleAllocated() ? editField_->Handle() : 0;
}

void TUiTCBaseEntryField::HideEditor() {
    if (editField_) editField_->Hide();
}

void TUiTCBaseEntryField::ShowEditorAt(const TRect& r) {
    if (!editField_) return;
    editField_->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    editField_->Show();
    editField_->Repaint();
}

void TUiTCBaseEntryField::StartEditing(int rowNum, int colNum, const TRect& cellRect,
                                       const TUiCellAttributes& cellAttr, TUiTblEditorStyle cellStyle,
                                       TUiCellData data) {
    if (!editField_ || editing_) return;
    // Without a controller the field could not make its window: no editing.
    TUiController* c = TableController();
    if (!c && !editField_->Controller()) {
        LogTableCellError("editing row " + std::to_string(rowNum) + ", column " + std::to_string(colNum) +
                          ": the table has no controller");
        return;
    }
    if (data.data && !Fits(data, "editing")) return;
    const int size = DataSize();
    buffer_.assign(kMaxValueBytes + 4, 0);
    bufferSize_ = static_cast<uint16_t>(size);
    if (data.data) std::memcpy(buffer_.data(), data.data, static_cast<size_t>(size));

    TUiBaseEntryField& f = *editField_;
    if (Table()) f.SetParentControl(Table());
    TFont font = cellAttr.Font;
    font.SetColor(cellAttr.FontColor);
    f.SetFont(font);
    f.SetColor(cellAttr.Color);
    f.SetBorderStyle(cellStyle == esBordered ? bsSingle : bsNone);
    f.SetCtl3D(cellStyle == es3D);
    f.SetBounds(cellRect.Left, cellRect.Top, cellRect.Right - cellRect.Left, cellRect.Bottom - cellRect.Top);
    if (c) f.SetController(c);
    HandEvents(true);
    editing_ = true;
    try {
        f.SetValue(buffer_.data());
    } catch (const std::exception& e) {
        editing_ = false;
        buffer_.clear();
        bufferSize_ = 0;
        f.Hide();
        LogTableCellError("editing row " + std::to_string(rowNum) + ", column " + std::to_string(colNum) + ": " +
                          e.what());
        return;
    }
    f.Show();
}

bool TUiTCBaseEntryField::CanStopEditing(bool saveValue) {
    if (!editing_ || !editField_) return true;
    if (!saveValue) {
        editField_->Restore();
        return true;
    }
    // An error already on its way holds the editor without a second report.
    if (TUiController* c = editField_->Controller(); c && c->ErrorPending()) return false;
    return editField_->CheckValid();
}

void TUiTCBaseEntryField::SaveEditedData(TUiCellData data) { SaveEditedValue(data); }

bool TUiTCBaseEntryField::SaveEditedValue(TUiCellData data) {
    if (!editing_ || !editField_ || !data.data) return false;
    if (!Fits(data, "saving")) return false;
    // Contents that fail their validation are refused and reported, never
    // replaced by the value the edit started with.
    TUiController* c = editField_->Controller();
    const bool report = !(c && c->ErrorPending());
    if (editField_->ValidateContents(report) != 0) return false;
    if (editField_->ValidateAndGetValue(buffer_.data()) != 0) return false;
    std::memcpy(data.data, buffer_.data(), bufferSize_);
    return true;
}

void TUiTCBaseEntryField::StopEditing(bool saveValue, TUiCellData data) {
    if (!editing_) return;
    if (saveValue && data.data) SaveEditedValue(data);
    editing_ = false;
    buffer_.clear();
    bufferSize_ = 0;
    HideEditor();
}

// ---- the simple-field cell --------------------------------------------------------

TUiTCSimpleField::TUiTCSimpleField(TComponent* owner) : TUiTCBaseEntryField(owner) { CreateFields(); }

TUiBaseEntryField* TUiTCSimpleField::CreateEditField(TComponent* owner) {
    return MakeEditor<TUiTCSimpleFieldEdit>(owner, this);
}

void TUiTCSimpleField::SetDataType(TSimpleDataType t) {
    ForBoth([t](TUiBaseEntryField& f) { static_cast<TUiSimpleField&>(f).SetDataType(t); });
}

void TUiTCSimpleField::SetPictureMask(char c) {
    ForBoth([c](TUiBaseEntryField& f) { static_cast<TUiSimpleField&>(f).SetPictureMask(c); });
}

// ---- the numeric cell --------------------------------------------------------------

TUiTCNumericField::TUiTCNumericField(TComponent* owner) : TUiTCBaseEntryField(owner) { CreateFields(); }

TUiBaseEntryField* TUiTCNumericField::CreateEditField(TComponent* owner) {
    return MakeEditor<TUiTCNumericFieldEdit>(owner, this);
}

void TUiTCNumericField::SetDataType(TNumericDataType t) {
    ForBoth([t](TUiBaseEntryField& f) { static_cast<TUiNumericField&>(f).SetDataType(t); });
}

void TUiTCNumericField::SetPictureMask(const std::string& mask) {
    ForBoth([&mask](TUiBaseEntryField& f) { static_cast<TUiNumericField&>(f).SetPictureMask(mask); });
}

// ---- the picture cell --------------------------------------------------------------

TUiTCPictureField::TUiTCPictureField(TComponent* owner) : TUiTCBaseEntryField(owner) { CreateFields(); }

TUiBaseEntryField* TUiTCPictureField::CreateEditField(TComponent* owner) {
    return MakeEditor<TUiTCPictureFieldEdit>(owner, this);
}

void TUiTCPictureField::SetDataType(TPictureDataType t) {
    ForBoth([t](TUiBaseEntryField& f) { static_cast<TUiPictureField&>(f).SetDataType(t); });
}

void TUiTCPictureField::SetEpoch(int e) {
    ForBoth([e](TUiBaseEntryField& f) { f.SetEpoch(e); });
}

void TUiTCPictureField::SetPictureMask(const std::string& mask) {
    ForBoth([&mask](TUiBaseEntryField& f) {
        static_cast<TUiPictureField&>(f).SetPictureMask(mask);
        if (f.HandleAllocated()) f.RecreateWnd();
    });
}

}  // namespace nv

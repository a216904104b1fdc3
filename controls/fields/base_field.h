#pragma once
// The base of every visible entry field: the model of its kind on a window
// of the control family, with the controller's key tables, clipboard,
// caret, painting with borders and colour pairs, the automatic height, the
// right-button menu, the stored range bytes of a form description, and the
// validation, error report and focus protocol that every entry field of a
// form shares through its controller. The simple, picture and numeric
// fields derive from it with a model of their own.
#include <memory>
#include <vector>

#include "controls/base/ui_base.h"
#include "controls/base/ui_border_style.h"
#include "controls/base/ui_caret.h"
#include "controls/base/ui_colors.h"
#include "controls/fields/base_field_model.h"
#include "platform/base/drawing_types.h"
#include "platform/gui/font.h"
#include "platform/gui/menu.h"

namespace nv {

using TValidationErrorEvent = std::function<void(TComponent* sender, uint16_t code, const std::string& message)>;
using TUserValidationEvent = std::function<void(TComponent* sender, uint16_t& code)>;
using TUserCommandEvent = std::function<void(TComponent* sender, uint16_t command)>;

// The Disabled, Error and Highlight colour pairs of a field; a change of
// any pair calls OnChange (the field repaints).
class TUiEfColors {
public:
    TUiEfColors();
    TUiColors& Disabled() { return *disabled_; }
    TUiColors& Error() { return *error_; }
    TUiColors& Highlight() { return *highlight_; }
    const TUiColors& Disabled() const { return *disabled_; }
    const TUiColors& Error() const { return *error_; }
    const TUiColors& Highlight() const { return *highlight_; }
    void Assign(const TUiEfColors& other);
    std::function<void()> OnChange;

private:
    std::unique_ptr<TUiColors> disabled_, error_, highlight_;
};

class TUiBaseEntryField : public TUiCustomControlEx {
public:
    TUiBaseEntryField(TComponent* owner, std::unique_ptr<TUiBaseEntryFieldModel> model);
    ~TUiBaseEntryField() override;

    TUiBaseEntryFieldModel& BaseModel() { return *model_; }
    const TUiBaseEntryFieldModel& BaseModel() const { return *model_; }

    // The properties every field shares, from another field.
    virtual void Assign(const TUiBaseEntryField& source);

    // Properties of the window and its look.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle s);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool on);
    TUiBorders& Borders() { return *borders_; }
    const TUiBorders& Borders() const { return *borders_; }
    int TextMargin() const { return textMargin_; }
    void SetTextMargin(int m);  // 2 or more, else ignored
    TUiEfColors& EFColors() { return *efColors_; }
    const TUiEfColors& EFColors() const { return *efColors_; }
    platform::TColor ControlCharColor() const { return controlCharColor_; }
    void SetControlCharColor(platform::TColor c);
    const platform::TFont& Font() const { return font_; }
    void SetFont(const platform::TFont& f);
    TUiCaret* CaretIns() const;
    TUiCaret* CaretOvr() const;
    void SetCaretIns(TUiCaret* c);
    void SetCaretOvr(TUiCaret* c);
    TUiCaretPair& CaretPair() { return *caret_; }
    // The pixels from the top of the client area to the text.
    int TextTop() const { return textTop_; }

    // Properties of the value.
    int MaxLength() const { return model_->MaxLength(); }
    void SetMaxLength(int n);  // 1..255 and not below the mask length; recreates the window
    int DecimalPlaces() const { return model_->DecimalPlaces(); }
    void SetDecimalPlaces(int n);  // recreates the window
    TUiEntryFieldOptions Options() const { return model_->Options(); }
    void SetOptions(TUiEntryFieldOptions o);
    char PadChar() const { return model_->PadChar(); }
    void SetPadChar(char c);
    char PasswordChar() const { return model_->PasswordChar(); }
    void SetPasswordChar(char c);
    bool Uninitialized() const { return model_->Uninitialized(); }
    void SetUninitialized(bool on) { model_->SetUninitialized(on); }
    TZeroDisplay ZeroDisplay() const { return model_->ZeroDisplay(); }
    void SetZeroDisplay(TZeroDisplay z);
    double ZeroDisplayValue() const { return model_->ZeroDisplayValue(); }
    void SetZeroDisplayValue(double v);
    // The own epoch, else OnGetEpoch's answer, else the controller's.
    int Epoch() const;
    // 0 or 1600..3999, else ignored; agreeing with the controller stores 0.
    void SetEpoch(int e);
    std::string RangeHi() const { return model_->RangeHi(); }
    std::string RangeLo() const { return model_->RangeLo(); }
    void SetRangeHi(const std::string& text) { model_->SetRangeHi(text); }
    void SetRangeLo(const std::string& text) { model_->SetRangeLo(text); }

    // The ranges in a form description: "RangeHigh" and "RangeLow", the ten
    // raw bytes each as the description writes binary data ("{0000...}").
    // Stored only for types other than string, Boolean and yes/no.
    bool RangesStored() const { return model_->RangesStored(); }
    std::string WriteRangeHigh() const;
    std::string WriteRangeLow() const;
    // EInvalidRangeValue when the text is not ten bytes; nothing changes then.
    void ReadRangeHigh(const std::string& text);
    void ReadRangeLow(const std::string& text);
    void Loaded() override;

    // The value.
    int GetDataSize() const { return model_->DataSize(); }
    void SetValue(const void* buffer);
    uint16_t ValidateAndGetValue(void* buffer);
    void SetAsString(const std::string& s);
    void SetAsDate(int32_t day);
    void SetAsTime(int32_t seconds);
    std::string EditString() const { return model_->Text(); }
    std::string PlainText() const { return model_->PlainText(); }
    std::string DisplayString() const { return model_->DisplayText(); }
    void SetEditText(const std::string& text);

    // The exit validation (true when valid); posts the focus return and the
    // error report on failure.
    virtual bool ValidateSelf(bool allowSoft);
    uint16_t ValidateContents(bool postError);
    bool CheckValid();
    uint16_t LastError() const { return lastError_; }
    bool ErrorPending() const { return errorPending_; }

    // Editing from outside (spinners, menus).
    void IncrementValue(bool wrap, double delta);
    void DecrementValue(bool wrap, double delta);
    void MoveCaretBy(int n);
    void SetCaretPosition(int position);
    void SetSelection(int start, int end) { model_->SetSelection(start, end); Invalidate(); }
    void SelectAll();
    void Restore();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void ClearSelection();
    int ScrollOffset() const { return scroll_; }
    bool RightAligned() const { return rightAligned_; }

    std::function<void(TComponent*)> OnChange;
    TValidationErrorEvent OnError;
    TUserValidationEvent OnUserValidation;
    TUserCommandEvent OnUserCommand;
    TGetEpochEvent OnGetEpoch;

    void WndProc(Msg& msg) override;
    // An assigned menu replaces the field's own right-button menu.
    platform::TPopupMenu* PopupMenu = nullptr;
    // The field's own menu ("&Restore", "Cu&t", "&Copy", "&Paste", "&Delete",
    // "Select &All"), its states set as for a right click at (x, y); it is
    // then shown there unless `show` is false.
    const std::vector<platform::TMenuItem*>& OwnMenu(int x, int y, bool show);
    // Paints the field's client area as its paint message does (tests, cells).
    void PaintTo(platform::TCanvas& canvas) { Paint(canvas); }

protected:
    // Assign for a kind of field: from a `Field` its data type first (a new
    // type starts the value and ranges anew), then the shared properties,
    // then what `copyKind` takes (the kind's mask and settings), and the
    // ranges last, through their texts as the type reads them; from a field
    // of another kind the shared properties alone.
    template <typename Field, typename CopyKind>
    void AssignSameKind(Field& self, const TUiBaseEntryField& source, CopyKind copyKind) {
        const auto* s = dynamic_cast<const Field*>(&source);
        if (s) self.SetDataType(s->DataType());
        TUiBaseEntryField::Assign(source);
        if (!s) return;
        copyKind(*s);
        SetRangeHi(s->RangeHi());
        SetRangeLo(s->RangeLo());
    }

    // The window's style from BorderStyle and Ctl3D, the mask states, the
    // options, the height and the text offset; a kind keeps its value.
    void CreateWnd() override;
    // The height that follows the font (only with AutoSize).
    virtual void AdjustHeight();
    virtual void MoveToNextField();
    virtual void MoveToPrevField();
    void PositionCaret(bool adjust);
    int PositionFromX(int x);
    virtual void Paint(platform::TCanvas& canvas);
    void PaintBorders(platform::TCanvas& canvas);
    void BoundsChanged() override;

private:
    // The input-required test, then the per-type check; the code is kept.
    uint16_t RunValidation();
    void KeyDown(Msg& msg, bool alt);
    void RouteCommand(Msg& msg, uint16_t command);
    void CopySelection();
    void WMSetFocus(WindowHandle lost);
    void WMKillFocus(WindowHandle gaining);
    void ErrorReport(uint16_t code);
    bool IsSiblingWindow(WindowHandle w) const;
    void BordersChanged();
    void FontChanged();
    void Ctl3DChanged();
    void ComputeTextTop();
    int LeftBorderWidth() const;
    int RightBorderWidth() const;
    // Where the text starts, with the right-align flag it decides.
    int TextLeft(const std::string& shown);
    void ApplyWindowStyle();

    std::unique_ptr<TUiBaseEntryFieldModel> model_;
    std::unique_ptr<platform::TMainMenu> menuItems_;
    std::unique_ptr<platform::TPopupMenu> menu_;
    std::vector<platform::TMenuItem*> menuList_;
    platform::TFont font_;
    std::unique_ptr<TUiCaretPair> caret_;
    std::unique_ptr<TUiBorders> borders_;
    std::unique_ptr<TUiEfColors> efColors_;
    platform::TColor controlCharColor_ = platform::clRed;
    TBorderStyle borderStyle_ = bsSingle;
    bool ctl3D_ = true;
    bool autoSize_ = true;
    int textMargin_ = 2;
    int textTop_ = 0;
    int scroll_ = 0;
    bool rightAligned_ = false;
    uint16_t lastError_ = 0;
    bool errorPending_ = false, exitFailed_ = false, transient_ = false, leftForm_ = false, byMouse_ = false;
    bool validating_ = false;
    bool settingBounds_ = false;
    int height_ = 0;
};

}  // namespace nv

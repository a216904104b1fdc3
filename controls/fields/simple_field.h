#pragma once
// The visible simple field: the editing engine of the model on a window of
// the control family, with the controller's key tables, clipboard, caret,
// painting, and the validation, error report and focus protocol that every
// entry field of a form shares through its controller.
#include <memory>

#include "controls/base/ui_base.h"
#include "controls/base/ui_caret.h"
#include "controls/fields/simple_field_model.h"
#include "platform/base/drawing_types.h"
#include "platform/gui/font.h"
#include "platform/gui/menu.h"

namespace nv {

class TUiCaretPair;

using TValidationErrorEvent = std::function<void(TComponent* sender, uint16_t code, const std::string& message)>;
using TUserValidationEvent = std::function<void(TComponent* sender, uint16_t& code)>;

struct TUiEfColorPair {
    platform::TColor text, back;
};

class TUiSimpleField : public TUiCustomControlEx {
public:
    explicit TUiSimpleField(TComponent* owner, const TUiIntlSup* intl = nullptr);
    ~TUiSimpleField() override;

    TUiSimpleFieldModel& Model() { return model_; }
    const TUiSimpleFieldModel& Model() const { return model_; }

    void SetDataType(TSimpleDataType t);
    void SetValue(const void* buffer);
    uint16_t ValidateAndGetValue(void* buffer);
    void SetAsString(const std::string& s);
    std::string EditString() const { return model_.Text(); }
    std::string DisplayString() const { return model_.DisplayText(); }

    // The exit validation (true when valid); posts the focus return and the
    // error report on failure.
    bool ValidateSelf(bool allowSoft);
    uint16_t ValidateContents(bool postError);
    bool CheckValid();
    uint16_t LastError() const { return lastError_; }
    bool ErrorPending() const { return errorPending_; }

    void IncrementValue(bool wrap, double delta);
    void DecrementValue(bool wrap, double delta);
    void MoveCaretBy(int n);
    void SelectAll();

    TUiEfColorPair DisabledColors{platform::clGrayText, platform::clWindow};
    TUiEfColorPair ErrorColors{platform::clBlack, platform::clRed};
    TUiEfColorPair HighlightColors{platform::clHighlightText, platform::clHighlight};
    platform::TColor ControlCharColor = platform::clRed;
    int TextMargin = 2;

    std::function<void(TComponent*)> OnChange;
    TValidationErrorEvent OnError;
    TUserValidationEvent OnUserValidation;
    std::function<void(TComponent*, uint16_t)> OnUserCommand;

    void WndProc(Msg& msg) override;
    // An assigned menu replaces the field's own right-button menu.
    platform::TPopupMenu* PopupMenu = nullptr;
    // The field's own menu ("&Restore", "Cu&t", "&Copy", "&Paste", "&Delete",
    // "Select &All"), its states set as for a right click at (x, y); it is
    // then shown there unless `show` is false.
    const std::vector<platform::TMenuItem*>& OwnMenu(int x, int y, bool show);
    // Paints the field as its paint message does (tests, cells).
    void PaintTo(platform::TCanvas& canvas) { Paint(canvas); }

protected:
    void CreateWnd() override;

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
    int TextLeft() const;  // where the text starts
    void PositionCaret(bool adjust);
    int PositionFromX(int x);
    void Paint(platform::TCanvas& canvas);
    void MoveToField(bool next);

    TUiSimpleFieldModel model_;
    std::unique_ptr<platform::TMainMenu> menuItems_;
    std::unique_ptr<platform::TPopupMenu> menu_;
    std::vector<platform::TMenuItem*> menuList_;
    platform::TFont font_;
    std::unique_ptr<TUiCaretPair> caret_;
    int scroll_ = 0;
    uint16_t lastError_ = 0;
    bool errorPending_ = false, exitFailed_ = false, transient_ = false, leftForm_ = false, byMouse_ = false;
    bool validating_ = false;
};

}  // namespace nv

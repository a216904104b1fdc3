#pragma once
// The single-line edit control. Its messages pass through the window
// procedure first (a control built on it may handle keys itself); what
// reaches DefWindowProc gets the toolkit edit's own behaviour. Text is CP1252.
#include <functional>
#include <string>

#include "platform/gui/component.h"

namespace nv::platform {

class TEdit : public TWinControl {
public:
    explicit TEdit(TWindow* parent = nullptr, bool border = true);
    // As a component of a form; the parent control is set apart.
    TEdit(TComponent* owner, TWindow* parent, bool border);
    ~TEdit() override;

    std::string Text() const;
    void SetText(const std::string& text);
    int MaxLength() const;
    // 0 = unlimited. A longer text than the limit stays whole (set before or
    // after); typing then adds nothing until the text is shorter than it.
    void SetMaxLength(int n);
    // At least as wide as the text it holds (up to maxWidth pixels), for a dialog fitted to its controls.
    void WidenToText(int maxWidth);
    bool Modified() const;
    void SetModified(bool on);
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int pos);    // moves the cursor, no selection
    void SetSelLength(int len);   // selects from SelStart
    void SelectAll();
    std::string SelText() const;
    void SetSelText(const std::string& text);  // replaces the selection
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on);
    void SetBorder(bool on);
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void Clear();

    std::function<void()> OnChange;

    void WndProc(Msg& msg) override;

private:
    friend struct EditAccess;
    void ApplyMaxLength();
    int maxLength_ = 0;
    char passwordChar_ = 0;
    bool autoSelect_ = true;
    bool hideSelection_ = true;
};

}  // namespace nv::platform

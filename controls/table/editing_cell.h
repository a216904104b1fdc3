#pragma once
// What every cell with an in-place editor shares: the editor window while
// one is open (owned by the table, with a free notice back to the cell so
// that either may go first), hiding it and showing it at a rectangle.
#include <functional>

#include "controls/table/table_cell.h"

namespace nv {

// The focus events a cell hands to its editor while it edits: the editor
// runs them as its own when it gains and loses the focus. The editor gets
// copies, so it may outlive the cell's part in the editing without a hold
// on the cell.
struct TUiCellFocusEvents {
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    // `on` false: the editor forgets them.
    void HandFocusEvents(TWinControl& editor, bool on) const {
        editor.OnEnter = on ? OnEnter : nullptr;
        editor.OnExit = on ? OnExit : nullptr;
    }
};

template <class Base, class Editor>
class TUiEditingCell : public Base {
public:
    using Base::Base;
    ~TUiEditingCell() override { delete editor_; }

    TWinControl* GetEditorControl() const override { return editor_; }
    WindowHandle GetEditorWindow() const override { return editor_ ? editor_->Handle() : 0; }
    void HideEditor() override {
        if (editor_) editor_->Hide();
    }
    void ShowEditorAt(const TRect& r) override {
        if (!editor_) return;
        editor_->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        editor_->Show();
        EditorShown();
        editor_->Repaint();
    }
    void Notification(TComponent* c, TOperation op) override {
        Base::Notification(c, op);
        if (op == TOperation::opRemove && c == editor_) editor_ = nullptr;
    }

protected:
    // Makes `e` the open editor, on the table and over the cell.
    void OpenEditor(Editor* e, const TRect& cellRect) {
        delete editor_;
        editor_ = e;
        editor_->FreeNotification(this);
        if (this->Table()) editor_->SetParentControl(this->Table());
        editor_->SetBounds(cellRect.Left, cellRect.Top, cellRect.Right - cellRect.Left, cellRect.Bottom - cellRect.Top);
    }
    void CloseEditor() {
        delete editor_;
        editor_ = nullptr;
    }
    // After the editor is shown, before it repaints.
    virtual void EditorShown() {}

    Editor* editor_ = nullptr;
};

}  // namespace nv

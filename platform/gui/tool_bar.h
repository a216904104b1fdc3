#pragma once
// A tool bar: a row of flat buttons and other controls. A tool button may
// be linked to a menu item: it then runs the item and follows its enabled
// and visible states. Text is CP1252.
#include <functional>
#include <string>

#include "platform/gui/component.h"

namespace nv::platform {

class TMenuItem;

class TToolButton : public TWinControl {
public:
    TToolButton(TComponent* owner, TWinControl* parent, const std::string& caption, const std::string& hint,
                TMenuItem* item = nullptr);
    ~TToolButton() override;
    void SetCaption(const std::string& text) override;
    std::string Hint() const;
    // An arrow in place of the caption.
    enum class TArrow { None, Left, Right, Up, Down };
    void SetArrow(TArrow arrow);
    // As a click of the user (nothing while disabled).
    void Click();
    std::function<void()> OnClick;

private:
    TMenuItem* item_ = nullptr;
};

class TToolBar : public TWinControl {
public:
    // With scrollWhenNarrow the row scrolls sideways once the bar is
    // narrower than its controls (a scroll bar shows under them), so that a
    // long row never holds its window wider than the screen; otherwise the
    // bar is as wide as its row needs.
    TToolBar(TComponent* owner, TWinControl* parent, bool scrollWhenNarrow = false);
    ~TToolBar() override;
    // The new button belongs to the bar.
    TToolButton& AddButton(const std::string& caption, const std::string& hint, TMenuItem* item = nullptr);
    // Places a control of the caller at the end of the bar.
    void AddControl(TWinControl& control);
    void AddLabel(const std::string& caption);
    int ButtonCount() const;
};

}  // namespace nv::platform

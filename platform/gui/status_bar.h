#pragma once
// The status bar of a frame window: text panels at the right, buttons and
// messages at the left. Text is CP1252.
#include <string>

#include "platform/gui/component.h"

namespace nv::platform {

class TMenuItem;
class TToolButton;

class TStatusBar : public TWinControl {
public:
    TStatusBar(TComponent* owner, TWinControl* parent = nullptr);
    ~TStatusBar() override;
    // n panels, the first firstWidth pixels wide, the others width.
    void SetPanelCount(int n, int firstWidth = 160, int width = 80);
    int PanelCount() const { return panels_; }
    void SetPanelText(int index, const std::string& text);
    std::string PanelText(int index) const;
    // A small button at the left that runs a menu item.
    TToolButton& AddButton(const std::string& caption, const std::string& hint, TMenuItem* item);

private:
    int panels_ = 0;
};

}  // namespace nv::platform

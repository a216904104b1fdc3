#pragma once
// The status bar of a frame window: text panels at the right, buttons and
// the bar's own text at the left. While a hint shows in the bar's own text
// the panels are hidden; an empty hint brings them back. Text is CP1252.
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

    void ShowHint(const std::string& hint);
    std::string HintText() const;
    bool PanelsShown() const { return panelsShown_; }

private:
    int panels_ = 0;
    int buttons_ = 0;
    bool panelsShown_ = true;
};

}  // namespace nv::platform

#pragma once
// A notebook of pages with tabs. Each page is a TTabSheet, a panel that the
// page control owns (its children may flow, so that the page has the size
// they need). Text is CP1252.
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/panel.h"

namespace nv::platform {

class TPageControl;

class TTabSheet : public TPanel {
public:
    TTabSheet(TPageControl& pages, const std::string& caption);
    ~TTabSheet() override;
    void SetCaption(const std::string& text) override;
    int PageIndex() const;
    // A disabled page keeps its tab, greyed, and cannot be chosen.
    void SetTabEnabled(bool on);
    bool TabEnabled() const;

private:
    TPageControl& pages_;
};

class TPageControl : public TWinControl {
public:
    TPageControl(TComponent* owner, TWinControl* parent);
    ~TPageControl() override;
    // The new page belongs to the page control.
    TTabSheet& AddPage(const std::string& caption);
    int PageCount() const;
    TTabSheet& Page(int index) const;
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // Tabs only, without a frame around the page (a tool bar's pages).
    void SetDocumentMode(bool on);
    std::function<void()> OnChange;

private:
    friend class TTabSheet;
    std::vector<TTabSheet*> pages_;
};

}  // namespace nv::platform

#pragma once
// A frame with a caption that holds other controls (a panel: they may
// flow). Text is CP1252.
#include <string>

#include "platform/gui/panel.h"

namespace nv::platform {

class TGroupBox : public TPanel {
public:
    TGroupBox(TComponent* owner, TWinControl* parent, const std::string& caption = std::string());
    ~TGroupBox() override;
    void SetCaption(const std::string& text) override;
};

}  // namespace nv::platform

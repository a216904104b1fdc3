#pragma once
// A picture from a file, scaled to fit the control with its proportions.
#include <string>

#include "platform/gui/component.h"

namespace nv::platform {

class TImage : public TWinControl {
public:
    TImage(TComponent* owner, TWinControl* parent);
    ~TImage() override;
    // False (and the picture cleared) when the file is no picture.
    bool LoadFromFile(const std::string& path);
    void Clear();
    bool Empty() const;
    // The text shown while there is no picture.
    void SetPlaceholder(const std::string& text);

private:
    std::string placeholder_;
};

}  // namespace nv::platform

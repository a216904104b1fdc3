#include "controls/base/ui_fixed_font.h"

#include <algorithm>

#include "editor/base/ui_exceptions.h"
#include "platform/base/strings.h"

namespace nv {

const std::vector<std::string>& FixedPitchFamilies() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        std::vector<std::string> all = platform::FixedPitchFontNames();
        // Installed families first, the aliases after them.
        for (const std::string& n : all)
            if (platform::MapFontFamily(n, platform::TFontPitch::fpFixed) == n) out.push_back(n);
        for (const std::string& n : all)
            if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
        return out;
    }();
    return list;
}

namespace {
bool InList(const std::string& name) {
    const auto& l = FixedPitchFamilies();
    return std::find(l.begin(), l.end(), name) != l.end();
}
}  // namespace

TUiFixedFont::TUiFixedFont() {
    if (!FixedPitchFamilies().empty()) font_.SetName(FixedPitchFamilies().front());
    font_.SetPitch(platform::TFontPitch::fpFixed);
}

TUiFixedFont::TUiFixedFont(const TUiFixedFont& other) : font_(other.font_) {}

void TUiFixedFont::SetColor(platform::TColor c) {
    font_.SetColor(c);
    Changed();
}

void TUiFixedFont::SetName(const std::string& name) {
    if (!InList(name)) return;
    font_.SetName(name);
    Changed();
}

void TUiFixedFont::SetSize(int points) {
    font_.SetSize(points);
    Changed();
}

void TUiFixedFont::SetStyle(platform::TFontStyles s) {
    font_.SetStyle(s);
    Changed();
}

void TUiFixedFont::Assign(const TUiFixedFont& other) {
    std::string keep = font_.Name();
    font_ = other.font_;
    if (!InList(font_.Name())) font_.SetName(keep);
    Changed();
}

void TUiFixedFont::Assign(const platform::TFont& font) {
    std::string keep = font_.Name();
    font_ = font;
    font_.SetPitch(platform::TFontPitch::fpFixed);
    if (!platform::IsFixedPitchFamily(font.Name())) {
        font_.SetName(keep);
        throw EInvalidFixedFont();
    }
    if (!InList(font_.Name())) font_.SetName(keep);
    Changed();
}

}  // namespace nv

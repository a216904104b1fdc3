#include "controls/table/table_colors.h"

#include <algorithm>

namespace nv {

void TUiTableColors::Set(int k, TColor v) {
    if (c_[k] == v) return;
    c_[k] = v;
    if (OnChange) OnChange(this);
}

void TUiTableColors::Assign(const TUiTableColors& source) {
    std::copy(std::begin(source.c_), std::end(source.c_), std::begin(c_));
    if (OnChange) OnChange(this);
}

void TUiGridPen::SetNormalColor(TColor v) {
    if (normal_ == v) return;
    normal_ = v;
    Changed();
}

void TUiGridPen::SetSecondColor(TColor v) {
    if (second_ == v) return;
    second_ = v;
    Changed();
}

void TUiGridPen::SetStyle(TPenStyle v) {
    if (style_ == v) return;
    style_ = v;
    Changed();
}

void TUiGridPen::SetEffect(TGridEffect v) {
    if (effect_ == v) return;
    effect_ = v;
    Changed();
}

void TUiGridPen::Assign(const TUiGridPen& source) {
    normal_ = source.normal_;
    second_ = source.second_;
    style_ = source.style_;
    effect_ = source.effect_;
    Changed();
}

void TUiGridPenSet::Assign(const TUiGridPenSet& source) {
    normal_.Assign(source.normal_);
    locked_.Assign(source.locked_);
    focused_.Assign(source.focused_);
    unfocused_.Assign(source.unfocused_);
}

void TUiGridPenSet::SetOnChange(const std::function<void(void* sender)>& hook) {
    normal_.OnChange = locked_.OnChange = focused_.OnChange = unfocused_.OnChange = hook;
}

}  // namespace nv

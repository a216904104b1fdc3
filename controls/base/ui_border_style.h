#pragma once
// The border style of the family's controls: none or a single frame.
namespace nv {

enum TBorderStyle { bsNone, bsSingle };

}  // namespace nv

#pragma once
// Which scroll bars a control of the family shows (the editor, the table):
// one type for all, so that a program holding both has one definition.
namespace nv {

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

}  // namespace nv

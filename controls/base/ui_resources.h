#pragma once
// The control family's named bitmaps and cursors, the resources its controls
// load by name: "UIMARKERS" (the editor's ten marker glyphs),
// "UITCCHECKGLYPHS" (three 14 x 14 check boxes: unchecked, checked, grayed),
// "UITCCOMBOARROW" (the drop-down arrow of combo cells), and the cursors
// "UITABCURSOR", "UICOLUMNMOVECURSOR", "UIROWMOVECURSOR", "UILINECURSOR".
// The pictures are drawn by the program rather than loaded from a module.
#include <string>

#include "editor/base/ui_utils.h"
#include "platform/gui/canvas.h"
#include "platform/gui/font.h"
#include "platform/gui/gui_types.h"

namespace nv {

// The colour the check-glyph painter treats as transparent (the bottom-left
// pixel of each picture).
constexpr platform::TColor kCheckGlyphTransparent = platform::clOlive;

// The marker glyphs of the editor: ten glyphs side by side, digits 0 to 9.
const platform::TBitmap& MarkerGlyphs();

// A copy of the named bitmap (names compare without regard to case); an
// empty bitmap for an unknown name.
platform::TBitmap LoadLibraryBitmap(const std::string& name);
// The named cursor; crDefault for an unknown name.
platform::TCursor LoadLibraryCursor(const std::string& name);

// The platform font a font description of CreateRotatedFont stands for:
// its face, height, weight, style and pitch, turned by its escapement.
platform::TFont FontFromLogFont(const TUiLogFont& logFont);

}  // namespace nv

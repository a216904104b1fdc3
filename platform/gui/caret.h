#pragma once
// The one caret of the application. The owning window creates it with a
// size (solid, grey or from a bitmap), moves it in client pixels and shows or
// hides it with counted calls; the layer paints it in XOR on top of the
// window's painting and blinks it with a timer. A coordinate of 2147483647
// places it outside the window.
#include <cstdint>

#include "platform/gui/canvas.h"
#include "platform/gui/gui_types.h"

namespace nv::platform {

class TWindow;

// Destroys any existing caret and creates one for the window.
bool CreateCaret(TWindow* owner, const TBitmap* bitmap, int width, int height, bool grey = false);
bool DestroyCaret();
bool SetCaretPos(int x, int y);
TPoint GetCaretPos();
bool ShowCaret(TWindow* owner);  // counted: as many shows as hides to bring it back
bool HideCaret(TWindow* owner);
uint32_t GetCaretBlinkTime();
bool SetCaretBlinkTime(uint32_t ms);

struct CaretState {
    WindowHandle owner = 0;
    int width = 0;
    int height = 0;
    bool grey = false;
    bool bitmap = false;
    TPoint pos;
    bool visible = false;    // created, shown and inside the window
    bool blinkOn = true;     // the current blink phase
};
CaretState GetCaretState();
// Blinking off: a visible caret stays drawn (deterministic pictures in tests).
void SetCaretBlinking(bool on);

}  // namespace nv::platform

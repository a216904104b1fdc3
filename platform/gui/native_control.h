#pragma once
// Toolkit side of the standard controls (never included above the platform
// layer): a control is a TWinControl whose window is a toolkit widget that
// keeps its own input handling; the class hands its events on through
// std::function members.
#include <QString>
#include <QWidget>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/component.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {

inline QString QText(const std::string& s) { return FromCp1252(s); }
inline std::string SText(const QString& s) { return ToCp1252(s); }

class TMenuItem;
class TMainMenu;
}  // namespace nv::platform
class QMenu;
class QMenuBar;
namespace nv::platform {
QMenu* MenuOf(TMenuItem& item);  // a drop-down's toolkit menu
QMenuBar* MenuBarOf(TMainMenu& menu);

template <class W>
W* NativeOf(const TWindow& w) {
    return static_cast<W*>(WidgetOf(w));
}

// A new control on its parent, shown; one made without a parent shows once
// it has one and SetVisible(true) ran.
inline void Place(TWinControl& c, TWinControl* parent) {
    if (!parent) return;
    c.SetParentControl(parent);
    c.SetVisible(true);
}

// Runs a control's event handler with exceptions reported.
template <class F, class... A>
void Fire(const F& fn, A&&... args) {
    if (fn) GuardedCall([&] { fn(std::forward<A>(args)...); });
}

}  // namespace nv::platform

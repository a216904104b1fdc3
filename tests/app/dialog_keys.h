#pragma once
// Real key presses for the controls of a bound dialog in the offscreen
// tests: the keys go through the toolkit to the control's widget, as a
// user's would.
#include <QApplication>
#include <QStackedWidget>
#include <QTest>
#include <string>

#include "controls/misc/bound_dialog.h"
#include "platform/gui/component.h"
#include "platform/gui/qt_internal.h"

namespace nv::test {

// The page that holds the control is brought to the front, as a click on
// its tab would, and the control takes the focus.
inline QWidget* KeyTarget(platform::TWinControl* c) {
    for (QWidget* w = platform::WidgetOf(*c); w && w->parentWidget(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) stack->setCurrentWidget(w);
    QApplication::processEvents();
    c->SetFocus();
    QApplication::processEvents();
    QWidget* w = QApplication::focusWidget();
    return w ? w : platform::WidgetOf(*c);
}
inline QWidget* KeyTarget(TBoundDialog& d, int id) { return KeyTarget(d.Control(id)); }

// Each key to the widget that has the focus when it is pressed (a key may
// open an editor that takes the next ones).
inline void TypeKeys(QWidget* w, const std::string& text) {
    for (char ch : text) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClicks(target, QString(QChar::fromLatin1(ch)));
        for (int i = 0; i < 3; ++i) QApplication::processEvents();  // posted steps (an editor opening) too
    }
}

// Selects what the control holds and types the text over it.
inline void TypeInto(TBoundDialog& d, int id, const std::string& text) {
    QWidget* w = KeyTarget(d, id);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, QString::fromLatin1(text.c_str()));
    QApplication::processEvents();
}

// One key to the widget that has the focus, and what it posts handled.
inline void PressFocused(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, key, mods);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline void PressKey(TBoundDialog& d, int id, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     int times = 1) {
    QWidget* w = KeyTarget(d, id);
    for (int i = 0; i < times; ++i) QTest::keyClick(w, key, mods);
    QApplication::processEvents();
}

}  // namespace nv::test

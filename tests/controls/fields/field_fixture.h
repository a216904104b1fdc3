#pragma once
// Two simple fields and a button on a shown form with its controller, the
// errors and pre-edit notifications they report, and real keys typed into
// the focused window.
#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/fields/intl_sup.h"
#include "controls/fields/simple_field.h"
#include "platform/gui/application.h"
#include "platform/gui/button.h"
#include "platform/gui/qt_internal.h"
#include "tests/controls/misc/gui_fixture.h"

namespace nv::fields::testing {

using namespace platform;

inline const TUiIntlSup& Intl(bool comma) {
    static TUiIntlSup us{LocaleConventions{}};
    static TUiIntlSup de = [] {
        LocaleConventions lc;
        lc.decimal = ',';
        lc.thousands = '.';
        return TUiIntlSup(lc);
    }();
    return comma ? de : us;
}

inline void Pump() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Waits, with a generous limit, until the condition holds.
inline bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) QTest::qWait(10);
    return done();
}

// A field that notes the button releases it is sent.
class RecordingField : public TUiSimpleField {
public:
    using TUiSimpleField::TUiSimpleField;
    void WndProc(Msg& msg) override {
        if (msg.id == WM_LBUTTONUP) ups.push_back(msg.lParam);
        TUiSimpleField::WndProc(msg);
    }
    std::vector<intptr_t> ups;
};

struct FieldForm {
    explicit FieldForm(bool comma = false) {
        misc::testing::App();
        form = std::make_unique<TForm>();
        controller = new TUiController(form.get());
        a = new TUiSimpleField(form.get(), &Intl(comma));
        b = new RecordingField(form.get(), &Intl(comma));
        button = new TButton(form.get(), form.get(), "OK");
        a->SetParentControl(form.get());
        b->SetParentControl(form.get());
        form->SetBounds(0, 0, 300, 140);
        a->SetBounds(10, 10, 130, 25);
        b->SetBounds(10, 45, 130, 25);
        button->SetBounds(10, 80, 80, 25);
        controller->OnError = [this](TComponent* s, uint16_t code, const std::string& text) {
            errors.push_back(std::to_string(code) + " " + text + (s == a ? " A" : " B"));
        };
        controller->OnPreEdit = [this](TComponent* s, TWinControl*) { preEdits += s == a ? "A" : "B"; };
        form->Show();
        a->Show();
        b->Show();
        button->Show();
        a->HandleNeeded();
        b->HandleNeeded();
        (void)QTest::qWaitForWindowExposed(WidgetOf(*form));
        a->SetFocus();
        Pump();
        preEdits.clear();
    }
    void Type(const char* text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        Pump();
    }
    void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        Pump();
    }
    std::unique_ptr<TForm> form;
    TUiController* controller;
    TUiSimpleField* a;
    RecordingField* b;
    TButton* button;
    std::vector<std::string> errors;
    std::string preEdits;
};

}  // namespace nv::fields::testing

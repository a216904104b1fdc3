#pragma once
// A field model without a window, hosted as the visible field hosts it:
// the controller's entry options, and the beeps, changes, repaints, field
// moves and clipboard text it reports; keys delivered as the base delivers
// them.
#include <cstdint>
#include <string>

#include "controls/fields/intl_sup.h"
#include "controls/fields/picture_field_model.h"

namespace nv::fields::testing {

inline const TUiIntlSup& UsIntl() {
    static const TUiIntlSup intl{platform::LocaleConventions{}};
    return intl;
}

inline const TUiIntlSup& GermanIntl() {
    static const TUiIntlSup intl = [] {
        platform::LocaleConventions lc;
        lc.decimal = ',';
        lc.thousands = '.';
        return TUiIntlSup(lc);
    }();
    return intl;
}

template <typename Model>
struct HostedModel {
    HostedModel(const TUiIntlSup* intl, TUiBaseEFOptions entry) : model(intl), entryOptions(entry) {
        model.host.entryOptions = [this] { return entryOptions; };
        model.host.beep = [this] { ++beeps; };
        model.host.changed = [this] { ++changes; };
        model.host.invalidate = [this] { ++repaints; };
        model.host.moveToField = [this](bool next) { moves += next ? ">" : "<"; };
        model.host.copyText = [this](const std::string& s) { clipboard = s; };
        model.host.positionFromX = [](int x) { return x; };  // one pixel per position
        model.host.epoch = [this] { return epoch; };
    }
    // The arrival: restore copy, caret, selection under efoAutoSelect.
    void Focus() {
        model.focused = true;
        model.SaveRestoreText();
        model.PlaceCaret();
        if (entryOptions.Contains(TUiBaseEFOption::efoAutoSelect)) model.SetSelection(0, 255);
        model.FocusArrived();
    }
    void Command(uint16_t c) { model.DoEditCommand(c); }
    // Each key: a key-down without a command, then its character.
    void Type(const std::string& keys) {
        for (char c : keys) {
            model.DoEditCommand(252);
            model.DoEditCommand(249, c);
        }
    }
    // Keys written as text: '<' Left, '>' Right, '~' Backspace, '^' Del,
    // '{' Home, '}' End; anything else is typed.
    void Keys(const std::string& script) {
        for (char c : script) {
            switch (c) {
                case '<': Command(46); break;
                case '>': Command(55); break;
                case '~': Command(1); break;
                case '^': Command(10); break;
                case '{': Command(42); break;
                case '}': Command(16); break;
                default: Type(std::string(1, c));
            }
        }
    }
    std::string Text() const { return model.Text(); }
    Model model;
    TUiBaseEFOptions entryOptions;
    int beeps = 0, changes = 0, repaints = 0, epoch = 1950;
    std::string moves, clipboard;
};

// A focused picture field of a type and mask, with the controller's usual options.
struct PictureModelField : HostedModel<TUiPictureFieldModel> {
    explicit PictureModelField(TPictureDataType type, const std::string& mask = {},
                               TUiBaseEFOptions entry = {TUiBaseEFOption::efoAutoSelect, TUiBaseEFOption::efoBeepOnError,
                                                         TUiBaseEFOption::efoInsertPushes})
        : HostedModel(&UsIntl(), entry) {
        model.SetDataType(type);
        if (!mask.empty()) model.SetPictureMask(mask);
        Focus();
    }
};

// A fixed-seed sequence of numbers below n, the same on every machine.
struct SeededNumbers {
    explicit SeededNumbers(uint32_t s) : seed(s) {}
    uint32_t operator()(uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    }
    uint32_t seed;
};

}  // namespace nv::fields::testing

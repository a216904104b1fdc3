// The entry fields' models: a picture mask, a data type, decimal places and
// a length as a stored form gives them, then an edit text set from outside,
// a selection of any numbers, typed keys and the value read back.
#include <cstring>

#include "controls/fields/field_value.h"
#include "controls/fields/intl_sup.h"
#include "controls/fields/picture_field_model.h"
#include "controls/fields/picture_mask.h"
#include "controls/fields/simple_field_model.h"
#include "editor/base/ui_exceptions.h"
#include "fuzz_target.h"

namespace {

int32_t Int(const uint8_t*& data, size_t& size) {
    int32_t v = 0;
    const size_t n = size < 4 ? size : 4;
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

// The input's next part up to a line feed (the rest when there is none).
std::string Part(std::string_view& t) {
    const size_t e = t.find('\n');
    std::string p(t.substr(0, e));
    t = e == std::string_view::npos ? std::string_view() : t.substr(e + 1);
    return p;
}

template <class Model>
void Drive(Model& m, const std::string& text, int32_t a, int32_t b, const std::string& keys) {
    m.host.entryOptions = [] { return nv::TUiBaseEFOptions{nv::TUiBaseEFOption::efoInsertPushes}; };
    try {
        m.SetEditText(text);
        m.SetSelection(a, b);
        (void)m.SelectedText();
        m.SetSelMessage(a, b);
        (void)m.SelectedText();
        m.SetCaret(a);
        m.focused = true;
        for (char c : keys) {
            // Bytes below 32 stand for the editing commands, the rest are typed.
            if (static_cast<unsigned char>(c) < 32) m.DoEditCommand(uint16_t(c) * 3);
            else {
                m.DoEditCommand(252);
                m.DoEditCommand(249, c);
            }
        }
        (void)m.DisplayText();
        m.SetAsString(text);
    } catch (const nv::platform::Exception&) {
        // Refusals of a value are the model's answer, not a fault.
    }
    (void)m.SelectedText();
    if (m.Caret() < 0 || m.Caret() > int(m.Text().size()) + 1) nv::fuzz::Broken("caret outside the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const nv::TUiIntlSup intl{nv::platform::LocaleConventions{}};
    const size_t kind = nv::fuzz::Pick(data, size, 3);
    const size_t type = nv::fuzz::Pick(data, size, 16);
    const int32_t decimals = Int(data, size);
    const int32_t length = Int(data, size);
    const int32_t a = Int(data, size), b = Int(data, size);
    std::string_view t = nv::fuzz::Text(data, size);
    const std::string mask = Part(t), text = Part(t), keys(t.substr(0, 256));
    try {
        if (kind == 0) {
            nv::TUiPictureMask m(&intl);
            m.SetMask(mask, length);
            m.decimalPlaces = decimals;
            int width = 0, places = 0;
            m.GetDigitLayout(width, places);
            std::string out;
            m.MergeIntoMask(out, text);
            (void)m.StripMask(out);
            (void)m.CopyDataChars(text);
            (void)nv::RealToText(decimals, decimals, length, type & 1, ',');
        } else if (kind == 1) {
            nv::TUiSimpleFieldModel m(&intl);
            m.SetDataType(static_cast<nv::TSimpleDataType>(type % 14));
            m.SetDecimalPlaces(decimals);
            m.SetMaxLength(length);
            if (!mask.empty()) m.SetPictureMask(mask[0]);
            m.WindowCreated();
            Drive(m, text, a, b, keys);
        } else {
            nv::TUiPictureFieldModel m(&intl);
            m.SetDataType(static_cast<nv::TPictureDataType>(type));
            m.SetDecimalPlaces(decimals);
            if (!mask.empty()) m.SetPictureMask(mask);
            m.SetMaxLength(length);
            m.WindowCreated();
            Drive(m, text, a, b, keys);
        }
    } catch (const nv::platform::Exception&) {
        // A mask or length the field refuses.
    }
    return 0;
}

#include "cam/brevocalc.h"

#include "controls/misc/calculator.h"
#include "platform/base/clipboard.h"
#include "shell/maths/wmathlib.h"

namespace nv {

using namespace platform;

TBrevocalcform::TBrevocalcform(TComponent* owner) : TForm(owner) {
    SetCaption("Brevo-Calc");
    SetClientSize(328, 338);
    calculator_ = new TUiCalculator(this);
    calculator_->SetParentControl(this);
    TFont keys;
    keys.SetName("MS Sans Serif");
    keys.SetHeight(-16);
    keys.SetStyle(fsBold);
    calculator_->SetFont(keys);
    TFont tape;
    tape.SetName("Courier New");
    tape.SetHeight(-16);
    calculator_->SetTapeFont(tape);
    calculator_->SetBorderStyle(bsNone);
    calculator_->SetDecimals(4);
    calculator_->SetMaxPaperCount(9999);
    calculator_->SetTapeHeight(100);
    calculator_->SetTapeSeparatorChar('_');
    calculator_->SetOptions({coShowItemCount, coShowMemoryButtons, coShowClearTapeButton, coShowTape});
    calculator_->SetAlign(TAlign::alClient);
    calculator_->SetBounds(0, 0, 328, 338);
    calculator_->Show();
    TMenuItem& m = items_.AddMenu("Calculator");
    copy_ = &m.Add("&Copy To Clipboard", [this] { CopyToClipboard1Click(); });
    popup_.SetItems({copy_});
    popup_.AttachTo(*calculator_);
}

TBrevocalcform::~TBrevocalcform() = default;

void TBrevocalcform::CopyToClipboard1Click() {
    std::string s;
    FormatReal(true, s, static_cast<double>(calculator_->DisplayValue()));
    SetClipboardText(s);
}

}  // namespace nv

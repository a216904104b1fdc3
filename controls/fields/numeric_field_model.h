#pragma once
// The numeric field without a window: calculator-style entry with the
// caret always at the right end. Typed characters go to an entry buffer
// and the whole text is laid out from it in the mask after every key, so
// the number grows from the right; negative numbers show a leading minus,
// parentheses ('p' in the mask) or a trailing minus ('g'). Ten number
// types from longint to comp, validation with ranges, stepping.
#include "controls/fields/picture_base_model.h"

namespace nv {

enum class TNumericDataType : uint8_t {
    nftLongInt, nftWord, nftInteger, nftByte, nftShortInt, nftReal, nftExtended, nftDouble, nftSingle, nftComp
};

class TUiNumericFieldModel : public TUiPictureBaseModel {
public:
    explicit TUiNumericFieldModel(const TUiIntlSup* intl = nullptr);

    TNumericDataType DataType() const { return TNumericDataType(typeCode_ - 4); }
    // The type's default mask and range; the value restarts empty.
    // EUiException 30188 above nftComp.
    void SetDataType(TNumericDataType t);
    // The value survives a new mask; the field's width follows it (the
    // mask's length without the 'p' and 'g' marks). EInvalidPictureMask
    // for a fraction type whose mask combines '.' with '9' or 'i'.
    void SetPictureMask(const std::string& mask);
    static std::string DefaultMask(TNumericDataType t);
    void WindowCreated();

    // The digit layout: total width, integer digits, decimals.
    int Width() const { return width_; }
    int IntegerDigits() const { return intDigits_; }
    int Decimals() const { return decimalsShown_; }
    const std::string& Entry() const { return entry_; }
    bool Negative() const { return negative_; }

    uint16_t ValidateValue() override;
    void StepValue(bool wrap, double delta) override;
    std::string DisplayText() const override;
    void CaretToHome() override;
    void CaretToEnd() override;
    void SetCaretPosition(int) override {}
    void FocusArrived() override;
    void FocusLeft(bool leftForm) override;
    void Restore() override;

    // The entry buffer.
    void LoadEntry();
    void ClearEntry();

protected:
    void EditCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift) override;
    void GetValue(uint8_t* buffer) override { GetNumber(buffer); }
    void PutValue(const uint8_t* buffer) override { PutNumber(buffer); }

private:
    void Layout();
    void ClearAll();
    bool AddChar(char c);
    void BackspaceEntry();
    void Render();
    void AlignTyped();
    void TypeNumberChar(char c);
    void PasteNumber(const std::string& text);
    void AdvanceForward(uint16_t command);
    void AdvanceBackward();
    int IntLength() const;
    char DigitMask() const;

    std::string entry_;
    bool negative_ = false;
    int width_ = 11, intDigits_ = 11, decimalsShown_ = 0;
    bool entryChanged_ = false;
};

}  // namespace nv

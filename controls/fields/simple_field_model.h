#pragma once
// The simple field without a window: a text governed by one mask
// character, its typed value (string, character, Boolean, yes/no, five
// integer and five floating-point kinds) with ranges, the raw value
// transfer, per-type validation and stepping, and the edit commands that
// the controller's key tables produce, with caret and selection. The
// visible field hands it command words and paints what it holds.
#include <cstdint>
#include <string>

#include "controls/fields/base_field_model.h"

namespace nv {

enum class TSimpleDataType : uint8_t {
    sftString, sftChar, sftBoolean, sftYesNo, sftLongInt, sftWord, sftInteger, sftByte, sftShortInt,
    sftReal, sftExtended, sftDouble, sftSingle, sftComp
};

using TUiSimpleFieldHost = TUiEntryFieldHost;

class TUiSimpleFieldModel : public TUiBaseEntryFieldModel {
public:
    explicit TUiSimpleFieldModel(const TUiIntlSup* intl = nullptr);

    TSimpleDataType DataType() const { return dataType_; }
    void SetDataType(TSimpleDataType t);  // per-type defaults; the value restarts empty
    char PictureMask() const { return mask_[0]; }
    void SetPictureMask(char c);  // EInvalidPictureMask outside ! # 1..9 A B E K L O X Y a b i l x

    int TransferValue(void* buffer, int mode) override;
    // The first window creation sets the empty value; later ones keep it.
    void WindowCreated();

    uint16_t ValidateValue() override;
    void StepValue(bool wrap, double delta) override;
    std::string DisplayText() const override;

protected:
    void EditCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift) override;

private:
    void TextCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift);
    void CharCommand(uint16_t command, char ch, const std::string& paste, int x);
    bool AdvanceCheck(int position, uint16_t command);
    void ExtendSelection(int anchor);
    void WordLeft();
    void WordRight();
    void DeleteSelection(int& level);
    bool TypedCharFits(char& ch, char prev) const;
    void FinishCommand(int level);
    void Reformat(const void* value);

    TSimpleDataType dataType_ = TSimpleDataType::sftString;
};

}  // namespace nv

#pragma once
// What the picture and numeric fields share without a window: the mask
// engine over a full-length edit text, the number conversions and checks
// (a value that the mask cannot show is out of range), stepping of
// numbers, caret placement over literals, the edit form while focused,
// and the display text with pad and password characters.
#include <cstdint>
#include <string>

#include "controls/fields/base_field_model.h"
#include "controls/fields/picture_mask.h"

namespace nv {

// Integer values (types 4..8) and date or time values (14, 15) in their
// transfer layouts.
int32_t LoadLongValue(uint8_t type, const uint8_t* buffer);
void StoreLongValue(uint8_t type, int32_t value, uint8_t* buffer);

class TUiPictureBaseModel : public TUiBaseEntryFieldModel {
public:
    TUiPictureBaseModel(TUiFieldKind kind, const TUiIntlSup* intl);

    int TransferValue(void* buffer, int mode) override;
    bool IsEmpty() const override { return engine_.IsEmpty(text_); }
    std::string PlainText() const override { return engine_.StripMask(text_); }
    std::string DisplayText() const override;
    int FirstEditPosition() const override { return engine_.FirstEditPosition(); }
    void CaretToHome() override;
    void CaretToEnd() override;
    void AdjustOptions() override;
    void Restore() override;
    void SetMaxLength(int n) override;
    void FocusArrived() override;
    void FocusLeft(bool leftForm) override;

    // The caret at a requested position, moved off literals.
    virtual void SetCaretPosition(int pos);
    // Merges a plain text into the mask.
    void MergeText(const std::string& plain);
    // Justifies a modified decimal text (before validation, on leaving).
    void JustifyBeforeValidation();
    const TUiPictureMask& Engine() const { return engine_; }
    int ActiveEnd() const { return activeEnd_; }
    // The epoch year two-digit years are placed by.
    int EpochYear() const;

    bool editForm = false;

protected:
    // The mask and length in force; the positions are analysed again.
    void ApplyMask(const std::string& mask, int maxLength);
    // Converts the text into the buffer (mode 1) and back (mode 2; raises
    // EEntryFieldError 256 when the mask cannot show the value).
    virtual void GetValue(uint8_t* buffer) = 0;
    virtual void PutValue(const uint8_t* buffer) = 0;
    // Number types: the value of the text (false when unreadable), and the
    // plain text of a value (false when the mask cannot show it).
    bool ReadNumber(long double& value) const;
    void GetNumber(uint8_t* buffer) const;
    bool NumberToPlain(const uint8_t* buffer, std::string& plain) const;
    void PutNumber(const uint8_t* buffer);
    uint16_t ValidateNumber();
    bool StepNumber(bool wrap, double delta, uint8_t* buffer) const;
    void Reformat(const uint8_t* value);
    void MergePlain(const std::string& plain, bool number);
    void Invalidate() const;
    void PositionCaret(bool scroll) const;
    void MoveToField(bool next) const;
    void InstallDefaultRangeWhenEqual();
    // Sets the empty value; a field whose range end the mask cannot show
    // starts blank.
    void StartEmpty();

    TUiPictureMask engine_;
    int activeEnd_ = 0;
};

}  // namespace nv

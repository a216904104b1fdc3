#pragma once
// The picture field without a window: a string, character, Boolean,
// yes/no, five integer and five floating-point kinds, a date or a time laid
// out in a picture mask; per-type conversion, validation and stepping; and
// the edit commands of the controller's key tables over the mask's
// positions (a full processor for texts, numbers, dates and times, a
// single-position one for one-character values).
#include "controls/fields/picture_base_model.h"

namespace nv {

class TUiPictureFieldModel : public TUiPictureBaseModel {
public:
    explicit TUiPictureFieldModel(const TUiIntlSup* intl = nullptr);

    TPictureDataType DataType() const { return TPictureDataType(typeCode_); }
    // Installs the type's default mask, length and range; the value
    // restarts empty. EUiException 30188 for an unknown type.
    void SetDataType(TPictureDataType t);
    // The value survives a new mask, and MaxLength becomes its length;
    // EInvalidPictureMask for a '.' in the mask of a type without a fraction.
    void SetPictureMask(const std::string& mask);
    static std::string DefaultMask(TPictureDataType t, const TUiIntlSup& intl);
    bool InitDateTime() const { return initDateTime_; }
    void SetInitDateTime(bool on);

    // The window's creation: the first one sets the empty value (or today
    // or now), later ones keep the value.
    void WindowCreated();
    // Dates as day numbers, times as seconds; -1 for none.
    int32_t AsDate() const;
    int32_t AsTime() const;
    // Dates and times are read by the mask (a text of another length is no
    // date or time); other types as every field reads them.
    void SetAsString(const std::string& value) override;

    uint16_t ValidateValue() override;
    void StepValue(bool wrap, double delta) override;
    void FocusArrived() override;

protected:
    void EditCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift) override;
    void GetValue(uint8_t* buffer) override;
    void PutValue(const uint8_t* buffer) override;

private:
    // The full processor and its operations.
    void FullCommand(uint16_t command, char ch, const std::string& paste, int x, bool shift);
    void SingleCommand(uint16_t command, char ch, const std::string& paste, int x);
    bool AutoAdvance(int p, uint16_t command, bool single = false);
    void DeleteAtCaret();
    bool InsertChar(char c, bool beep);
    void DeleteSelection();
    void DeleteToRunStart();
    void DeleteToRunEnd();
    void DeleteWordRight();
    void WordLeft(uint16_t command);
    void WordRight(uint16_t command);
    void NextRun();
    bool CheckTypedChar(char& c, bool literal) const;
    void TypeChar(char c);
    void Paste(const std::string& text);
    void InsertNow(bool date);
    void MouseDown(int x, bool shift, int caretBefore);
    void MouseMove(int x);
    void DoubleClick(int x);
    int WordStartOf(int p) const;
    int WordEndOf(int p) const;
    void Extend(int activeBefore);
    void CaretFollows(int d);
    void LimitCaretToText();
    int RightOverLiterals(int p, int limit) const;
    int LeftOverLiterals(int p) const;
    char PasteMaskChar(int p) const;
    int PositionFromX(int x) const;
    void StepChar(bool wrap, double delta, uint8_t* buf, bool& stepped);
    bool StepDate(bool wrap, double delta);
    bool StepTime(bool wrap, double delta);
    char MaskCharAtCaret() const;

    bool initDateTime_ = false;
    // Per command.
    int first_ = 0, last_ = 0, textEnd_ = 0, dot_ = -1;
    bool changed_ = false, repaint_ = false;
};

}  // namespace nv

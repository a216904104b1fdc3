#pragma once
// The picture-mask engine shared by the picture and numeric fields: the
// kinds of mask positions, laying a plain value text out in the mask and
// stripping it back, the edit form of numbers (currency string and
// thousands separators taken out while typing), the justification of
// decimal numbers, the digit layout, caret positions over literals and the
// display text with pad and password characters. It knows no data types:
// the fields convert values to plain text and back.
#include <cstdint>
#include <string>
#include <vector>

namespace nv {

class TUiIntlSup;

// The text without blanks at either end.
std::string TrimmedBlanks(const std::string& s);
// Every mask character the user types at.
bool IsPictureDataChar(char c);
// Case forcing of a typed character by its mask character; `prev` is the
// character left of it (#255 when a whole text is merged).
void ForcePictureCase(char mask, char& ch, char prev);
// Whether ch may stand at a position of mask character `mask` (forced
// first when `fix`); a #0 character never fits, a literal takes nothing.
bool PictureCharFits(char mask, char& ch, bool fix, char prev, const TUiIntlSup& intl);

class TUiPictureMask {
public:
    enum Kind : uint8_t { kLiteral = 0, kData = 1, kSemi = 2 };

    explicit TUiPictureMask(const TUiIntlSup* intl = nullptr);
    const TUiIntlSup& Intl() const;

    // The mask and the field's length (at least 1, at most 255); the
    // positions are analysed again.
    void SetMask(const std::string& mask, int maxLength);
    const std::string& Mask() const { return mask_; }
    int MaxLength() const { return maxLength_; }
    char MaskAt(int p) const;  // beyond the mask: its last character
    bool MaskHas(char c) const { return mask_.find(c) != std::string::npos; }

    // What the layout depends on besides the mask.
    bool numericKind = false;  // the calculator-style number field
    bool realType = false;     // a floating-point data type
    bool rightJustify = false; // text layout from the right
    int decimalPlaces = 0;

    int SemiLiteralCount() const { return semiCount_; }
    bool WithoutLiterals() const { return withoutLiterals_; }
    int KindAt(int p) const { return p >= 0 && p < maxLength_ ? int(kinds_[size_t(p)]) : int(kLiteral); }
    bool IsLiteralPos(int p) const { return KindAt(p) == kLiteral; }
    bool IsSemiLiteralPos(int p) const { return KindAt(p) == kSemi; }
    bool IsNumberMask() const;
    bool HexOctBinMask() const { return MaskHas('K') || MaskHas('O') || MaskHas('b'); }
    int DotPos() const;  // the mask's first '.', -1 without one
    void GetDigitLayout(int& width, int& decimals) const;

    // Lays src out in the mask: MaxLength characters. False when the value
    // did not fit: integer digits or the minus sign of a number, or
    // non-blank characters of a text, had no position left.
    bool MergeIntoMask(std::string& dest, const std::string& src) const;
    // The plain text of a full-length text; any other text unchanged.
    std::string StripMask(const std::string& src) const;
    // The characters at the data and semi-literal positions, in order.
    std::string CopyDataChars(const std::string& src) const;
    void DotToDecimalChar(std::string& s) const;

    // The edit form: true when the field is in it afterwards.
    bool PrepareEditText(std::string& text) const;
    // Back to the display form.
    void RestoreDisplayText(std::string& text) const;
    void JustifyDecimalText(std::string& text, int dotPos, int first, bool doFraction, bool doInteger,
                            int last) const;

    int FirstEditPosition() const;
    int LastDataPosition() const;
    int TextEndPosition(const std::string& text) const;
    // The caret position a request turns into (literals skipped leftwards).
    int CaretPositionFor(int pos) const;
    int RunStart(int p, int first) const;
    int RunEnd(int p, int last) const;
    bool IsEmpty(const std::string& text) const;
    // What the field shows: blanks for an uninitialised field without the
    // focus; pad characters in blank editable positions; the password
    // character over the others.
    std::string DisplayText(const std::string& text, bool blankOut, bool password, char pad,
                            char passwordChar) const;

private:
    void Analyse();
    char Subst(char c) const;

    const TUiIntlSup* intl_;
    std::string mask_ = "X";
    int maxLength_ = 1;
    std::vector<uint8_t> kinds_;
    int semiCount_ = 0;
    bool withoutLiterals_ = true;
};

}  // namespace nv

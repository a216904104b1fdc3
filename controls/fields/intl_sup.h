#pragma once
// The regional conventions the entry fields need (decimal, thousands and
// currency characters, date and time separators, AM/PM strings, short and
// long date pictures, the True/False and Yes/No characters) and the
// conversions between dates or times and their text under a picture. The
// shared instance is read once from the process locale.
#include <cstdint>
#include <string>

#include "platform/base/locale.h"

namespace nv {

class TUiIntlSup {
public:
    // The conventions of the given locale description (tests and the shared
    // instance, which reads the process locale).
    explicit TUiIntlSup(const platform::LocaleConventions& conventions);
    static const TUiIntlSup& Shared();

    char DecimalChar() const { return decimal_; }
    char ThousandsChar() const { return thousands_; }
    char ListChar() const { return list_; }
    char DateSeparator() const { return dateSep_; }
    char TimeSeparator() const { return timeSep_; }
    char TrueChar() const { return trueChar_; }
    char FalseChar() const { return falseChar_; }
    char YesChar() const { return yesChar_; }
    char NoChar() const { return noChar_; }
    uint8_t CurrencyDigits() const { return currDigits_; }
    uint8_t CurrencyFormat() const { return currFormat_; }
    uint8_t NegCurrencyFormat() const { return negCurrFormat_; }
    const std::string& CurrencyLeft() const { return currLeft_; }
    const std::string& CurrencyRight() const { return currRight_; }
    const std::string& AmString() const { return am_; }
    const std::string& PmString() const { return pm_; }
    const std::string& Country() const { return country_; }
    const std::string& ShortDatePicture() const { return shortDate_; }
    const std::string& LongDatePicture() const { return longDate_; }
    const std::string& Slot(int i) const { return slots_[i]; }
    bool HourLeadingZero() const { return hourLeadingZero_; }
    bool Clock12() const { return clock12_; }

    std::string BuildDatePicture(bool fourDigitYear) const;
    std::string BuildTimePicture(bool showSeconds) const;

    bool DateStringToDMY(const std::string& picture, const std::string& text, int epoch, int& day, int& month,
                         int& year) const;
    int32_t DateStringToDate(const std::string& picture, const std::string& text, int epoch) const;
    bool DateStringIsBlank(const std::string& picture, const std::string& text) const;
    std::string DMYToDateString(const std::string& picture, int day, int month, int year, int epoch,
                                bool pack) const;
    std::string DateToDateString(const std::string& picture, int32_t value, bool pack) const;
    bool TimeStringToHMS(const std::string& picture, const std::string& text, int& hours, int& minutes,
                         int& seconds) const;
    int32_t TimeStringToTime(const std::string& picture, const std::string& text) const;
    std::string TimeToTimeString(const std::string& picture, int32_t value, bool pack) const;
    // The month (1..12) whose name begins like text (compared over width
    // characters, case-insensitively), 0 when none.
    int MonthStringToMonth(const std::string& text, int width) const;

private:
    void RewriteLongDate(std::string picture);
    int ExtractFromPicture(const std::string& picture, const std::string& text, int def, int empty,
                           char letter) const;
    void MergeIntoPicture(const std::string& picture, std::string& out, char letter, int value) const;
    static std::string PackResult(const std::string& picture, const std::string& text);

    std::string currLeft_ = "$", currRight_ = "$";
    char decimal_ = '.', thousands_ = ',', list_ = ',', dateSep_ = '/', timeSep_ = ':';
    char trueChar_ = 'T', falseChar_ = 'F', yesChar_ = 'Y', noChar_ = 'N';
    uint8_t currDigits_ = 2, currFormat_ = 0, negCurrFormat_ = 0;
    std::string am_ = "AM", pm_ = "PM", country_;
    std::string longDate_ = "wwww, nnnn dd, yyyy", shortDate_ = "MM/dd/yy";
    std::string slots_[3];
    bool hourLeadingZero_ = false, clock12_ = true;
    std::string months_[12], days_[7];
};

}  // namespace nv

#include "editor/base/ui_exceptions.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "editor/base/ui_string_ids.h"
#include "editor/base/ui_string_resource.h"
#include "platform/base/locale.h"

namespace nv {

namespace {

std::mutex& PicturesLock() {
    static std::mutex m;
    return m;
}

UiRangePictures& Pictures() {
    static UiRangePictures p;
    return p;
}

std::string RangeMessage(int dataType) {
    auto ints = [](const char* lo, const char* hi) {
        return FormatUiText(GetUiString(uistr::InvalidIntegerRange), {lo, hi});
    };
    switch (dataType) {
        case 4: return ints("-2147483648", "2147483647");
        case 5: return ints("0", "65535");
        case 6: return ints("-32768", "32767");
        case 7: return ints("0", "255");
        case 8: return ints("-128", "127");
        case 9: return GetUiString(uistr::InvalidRealRange);
        case 10: return GetUiString(uistr::InvalidExtendedRange);
        case 11: return GetUiString(uistr::InvalidDoubleRange);
        case 12: return GetUiString(uistr::InvalidSingleRange);
        case 13: return GetUiString(uistr::InvalidCompRange);
        case 14:
        case 15: {
            std::function<std::string()> source;
            {
                std::lock_guard<std::mutex> g(PicturesLock());
                source = dataType == 14 ? Pictures().datePictureWithCentury : Pictures().timePictureWithoutSeconds;
            }
            const std::string picture =
                source ? source() : (dataType == 14 ? DefaultDatePicture(true) : DefaultTimePicture(false));
            return FormatUiText(GetUiString(dataType == 14 ? uistr::InvalidDateRange : uistr::InvalidTimeRange),
                                {picture});
        }
        default: return GetUiString(uistr::InvalidRangeValue);
    }
}

}  // namespace

ENoTimersAvailable::ENoTimersAvailable() : EUiException(GetUiString(uistr::NoTimersAvailable)) {}
ENoControllerAssigned::ENoControllerAssigned() : EControllerError(GetUiString(uistr::NoControllerAssigned)) {}
EDuplicateCommand::EDuplicateCommand() : ECmdProcessorError(GetUiString(uistr::DuplicateCommand)) {}
ETableNotFound::ETableNotFound() : ECmdProcessorError(GetUiString(uistr::TableNotFound)) {}
EInvalidDataType::EInvalidDataType() : EEntryFieldError(GetUiString(uistr::InvalidDataType)) {}
EInvalidPictureMask::EInvalidPictureMask(const std::string& mask)
    : EEntryFieldError(FormatUiText(GetUiString(uistr::InvalidPictureMask), {mask})) {}
EInvalidRangeValue::EInvalidRangeValue(int dataType) : EEntryFieldError(RangeMessage(dataType)) {}
EInvalidLineOrCol::EInvalidLineOrCol() : EEditorError(GetUiString(uistr::InvalidLineOrCol), 0) {}
EInvalidLineOrPara::EInvalidLineOrPara() : EEditorError(GetUiString(uistr::InvalidLineOrPara), 0) {}
ERegionTooLarge::ERegionTooLarge() : EViewerError(GetUiString(uistr::RegionTooLarge)) {}
EInvalidPageIndex::EInvalidPageIndex() : ENotebookError(GetUiString(uistr::InvalidPageIndex)) {}
EInvalidTabFont::EInvalidTabFont() : ENotebookError(GetUiString(uistr::InvalidTabFont)) {}
ESparseArrayError::ESparseArrayError() : EUiException(GetUiString(uistr::SparseArrayError)) {}
ESAEAtMaxSize::ESAEAtMaxSize() : ESparseArrayError(GetUiString(uistr::SparseArrayAtMaxSize)) {}
ESAEOutOfBounds::ESAEOutOfBounds() : ESparseArrayError(GetUiString(uistr::SparseArrayOutOfBounds)) {}
EInvalidFixedFont::EInvalidFixedFont() : EFixedFontError(GetUiString(uistr::InvalidFixedFont)) {}

uint16_t EditorErrorMessageId(uint16_t code) {
    switch (code) {
        case 263: return uistr::OutOfMemory;
        case 264: return uistr::RegionTooLarge;
        case 265: return uistr::ParagraphCountLimit;
        case 266: return uistr::JoinedParagraphTooLong;
        case 267: return uistr::TextSizeLimit;
        case 268: return uistr::ParagraphLengthLimit;
        default: return uistr::UnknownError;
    }
}

EEditorError EEditorError::FromCode(uint16_t code) {
    return EEditorError(GetUiString(EditorErrorMessageId(code)), code);
}

void SetUiRangePictures(UiRangePictures pictures) {
    std::lock_guard<std::mutex> g(PicturesLock());
    Pictures() = std::move(pictures);
}

std::string DefaultDatePicture(bool fourDigitYear) {
    const platform::FormatSettings& fs = platform::DefaultFormatSettings();
    std::string pic = fs.ShortDateFormat.empty() ? std::string("MM/dd/yy") : fs.ShortDateFormat;
    if (fs.DateSeparator != '/') std::replace(pic.begin(), pic.end(), fs.DateSeparator, '/');
    for (char letter : {'d', 'm', 'y'}) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        size_t at = pic.find(letter);
        char found = letter;
        if (at == std::string::npos) {
            at = pic.find(upper);
            found = upper;
        }
        if (at == std::string::npos) continue;
        size_t run = 0;
        while (at + run < pic.size() && pic[at + run] == found) ++run;
        const size_t width = letter == 'y' ? (fourDigitYear ? 4 : 2) : 2;
        if (run < width) pic.insert(at, width - run, found);
        if (letter == 'y') continue;
        if (run == 1 && found == letter)
            std::replace(pic.begin(), pic.end(), letter, upper);
        else if (run == 2 && found == upper)
            std::replace(pic.begin(), pic.end(), upper, letter);
    }
    return pic;
}

std::string DefaultTimePicture(bool withSeconds) {
    const platform::FormatSettings& fs = platform::DefaultFormatSettings();
    std::string pic = withSeconds ? "hh:mm:ss" : "hh:mm";
    if (!fs.TimeLeadingZero) pic[0] = 'H';
    if (!fs.Clock24) pic += " " + std::string(std::max(fs.TimeAMString.size(), fs.TimePMString.size()), 't');
    return pic;
}

}  // namespace nv

#pragma once
// The control family's exception tree. Constructors without a text take
// their message from the family's string table by id.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/exception.h"

namespace nv {

class EUiException : public platform::Exception {
public:
    explicit EUiException(const std::string& message) : platform::Exception(message) {}
    EUiException(const std::string& message, int32_t errorCode)
        : platform::Exception(message), errorCode_(errorCode) {}
    int32_t ErrorCode() const { return errorCode_; }
    void SetErrorCode(int32_t code) { errorCode_ = code; }

private:
    int32_t errorCode_ = 0;
};

// Raised by the timer pool when the platform refuses a timer.
class ENoTimersAvailable : public EUiException {
public:
    ENoTimersAvailable();
};

class EControllerError : public EUiException {
public:
    using EUiException::EUiException;
};

class ENoControllerAssigned : public EControllerError {
public:
    ENoControllerAssigned();
};

class ECmdProcessorError : public EUiException {
public:
    using EUiException::EUiException;
};

class EDuplicateCommand : public ECmdProcessorError {
public:
    EDuplicateCommand();
};

class ETableNotFound : public ECmdProcessorError {
public:
    ETableNotFound();
};

class EEntryFieldError : public EUiException {
public:
    using EUiException::EUiException;
};

class EInvalidDataType : public EEntryFieldError {
public:
    EInvalidDataType();
};

class EInvalidPictureMask : public EEntryFieldError {
public:
    explicit EInvalidPictureMask(const std::string& mask);
};

// The message names the range of a field's data type (the numbering of the
// type names: 4 LongInt .. 15 Time); other codes give "Invalid range value".
class EInvalidRangeValue : public EEntryFieldError {
public:
    explicit EInvalidRangeValue(int dataType);
};

// The date and time pictures that the range message of Date and Time fields
// names. The entry-field family installs its international-format support
// here; until then they are built from the platform's format settings.
struct UiRangePictures {
    std::function<std::string()> datePictureWithCentury;
    std::function<std::string()> timePictureWithoutSeconds;
};
void SetUiRangePictures(UiRangePictures pictures);
std::string DefaultDatePicture(bool fourDigitYear);
std::string DefaultTimePicture(bool withSeconds);

class EEditorError : public EUiException {
public:
    explicit EEditorError(const std::string& message) : EUiException(message) {}
    EEditorError(const std::string& message, int32_t errorCode) : EUiException(message, errorCode) {}
    // The exception the editor raises for one of its error codes (263 out of
    // memory .. 268 paragraph length limit), carrying the code.
    static EEditorError FromCode(uint16_t code);
};

// The text id of an editor error code: 263 30197, 264 30186, 265 30198,
// 266 30199, 267 30200, 268 30201, any other 30168.
uint16_t EditorErrorMessageId(uint16_t code);

class EInvalidLineOrCol : public EEditorError {
public:
    EInvalidLineOrCol();
};

class EInvalidLineOrPara : public EEditorError {
public:
    EInvalidLineOrPara();
};

class EViewerError : public EUiException {
public:
    using EUiException::EUiException;
};

class ERegionTooLarge : public EViewerError {
public:
    ERegionTooLarge();
};

class ENotebookError : public EUiException {
public:
    using EUiException::EUiException;
};

class EInvalidPageIndex : public ENotebookError {
public:
    EInvalidPageIndex();
};

class EInvalidTabFont : public ENotebookError {
public:
    EInvalidTabFont();
};

class ESparseArrayError : public EUiException {
public:
    ESparseArrayError();
    using EUiException::EUiException;
};

class ESAEAtMaxSize : public ESparseArrayError {
public:
    ESAEAtMaxSize();
};

class ESAEOutOfBounds : public ESparseArrayError {
public:
    ESAEOutOfBounds();
};

class EFixedFontError : public EUiException {
public:
    using EUiException::EUiException;
};

class EInvalidFixedFont : public EFixedFontError {
public:
    EInvalidFixedFont();
};

class EMenuMRUError : public EUiException {
public:
    using EUiException::EUiException;
};

}  // namespace nv

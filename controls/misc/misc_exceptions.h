#pragma once
// Exceptions the notebook and the slider raise, with the texts of the control
// family's string table.
#include <string>

#include "platform/base/exception.h"

namespace nv::misc {

class ControlError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class NotebookError : public ControlError {
public:
    using ControlError::ControlError;
};

// "Invalid page index value"
class InvalidPageIndexError : public NotebookError {
public:
    InvalidPageIndexError() : NotebookError("Invalid page index value") {}
};

// "Invalid font. Non toTop oriented tabs require a True-Type font"
class InvalidTabFontError : public NotebookError {
public:
    InvalidTabFontError() : NotebookError("Invalid font. Non toTop oriented tabs require a True-Type font") {}
};

// The slider's range error.
class SliderRangeError : public ControlError {
public:
    SliderRangeError() : ControlError("Invalid value - Maximum must always be greater than Minimum") {}
};

}  // namespace nv::misc

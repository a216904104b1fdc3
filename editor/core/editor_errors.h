#pragma once
// Error codes of the text model and how the editor turns them into
// exceptions. The codes are shared with the editor's callers: 0 is success.
#include <cstdint>
#include <string>

#include "editor/base/ui_exceptions.h"

namespace nv {

constexpr uint16_t kEdOk = 0;
constexpr uint16_t kEdOutOfMemory = 263;
constexpr uint16_t kEdRegionTooLarge = 264;
constexpr uint16_t kEdParaCountLimit = 265;
constexpr uint16_t kEdJoinTooLong = 266;
constexpr uint16_t kEdTextSizeLimit = 267;
constexpr uint16_t kEdParaLengthLimit = 268;

// Raises EEditorError carrying `code` with the code's message.
[[noreturn]] void RaiseEditorError(uint16_t code);
// Raises EEditorError with error code 0 and the message of `code`, the way
// loading reports a limit failure.
[[noreturn]] void RaiseEditorMessage(uint16_t code);
[[noreturn]] void RaiseInvalidLineOrPara();
[[noreturn]] void RaiseInvalidLineOrCol();

}  // namespace nv

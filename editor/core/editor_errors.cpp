#include "editor/core/editor_errors.h"

#include "editor/base/ui_string_resource.h"

namespace nv {

void RaiseEditorError(uint16_t code) { throw EEditorError::FromCode(code); }

void RaiseEditorMessage(uint16_t code) { throw EEditorError(GetUiString(EditorErrorMessageId(code)), 0); }

void RaiseInvalidLineOrPara() { throw EInvalidLineOrPara(); }

void RaiseInvalidLineOrCol() { throw EInvalidLineOrCol(); }

}  // namespace nv

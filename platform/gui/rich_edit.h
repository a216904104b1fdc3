#pragma once
// A rich-text box: paragraphs with bold, italic, underline and size
// (Ctrl+B, Ctrl+I, Ctrl+U toggle them). OnChange runs after the user
// changed the text, not after SetDocument. Text is CP1252.
#include <functional>
#include <string>

#include "platform/base/rich_text.h"
#include "platform/gui/component.h"

namespace nv::platform {

class TRichEdit : public TWinControl {
public:
    TRichEdit(TComponent* owner, TWinControl* parent);
    ~TRichEdit() override;
    void SetDocument(const RichTextDocument& doc);
    RichTextDocument Document() const;
    bool Modified() const;
    void SetModified(bool on);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    void SetPlainText(const std::string& text);
    std::string PlainText() const;
    // Formatting of the selection (or of what is typed next).
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    void SetWordWrap(bool on);
    // Selects the next match after the selection; false when there is none.
    bool FindNext(const std::string& text);
    bool HasSelection() const;
    // Marks the selected text: this background and the font grown by points.
    void MarkSelection(TColor background, int growPoints);
    void CopyAllToClipboard();
    std::function<void()> OnChange;

private:
    bool loading_ = false;
};

}  // namespace nv::platform

#pragma once
// The notes editor of the Edit menu: notes of one's own, beside the
// programs, kept as rich text in a ".RTF" file. The form is shown modally;
// its File menu opens and saves, its Format menu marks the selection, and
// its status line says when the notes were changed since the last save.
#include <memory>
#include <string>

namespace nv {

namespace platform {
class TForm;
class TRichEdit;
class TStatusBar;
class TMenuItem;
}  // namespace platform

class Teditnote {
public:
    Teditnote();
    ~Teditnote();
    Teditnote(const Teditnote&) = delete;
    Teditnote& operator=(const Teditnote&) = delete;

    // Modal until closed; a close with unsaved notes asks first.
    int ShowModal();
    // The file the notes are saved to; the caption shows it.
    void SetNoteFileName(const std::string& name);
    const std::string& NoteFileName() const;
    // "Modified" in the status line, or nothing.
    void ShowModifiedState(bool modified);
    // Saves to the file name (Save As first when there is none); false, after
    // the message, when the file could not be written. The old file stays
    // whole until the new one is complete.
    bool SaveNote();
    // Reads a notes file; false, after the message, when it cannot be read
    // or is damaged: the notes shown stay as they were.
    bool LoadNote(const std::string& name);

    void New1Click();
    void Open1Click();
    void Save1Click() { SaveNote(); }
    void SaveAs1Click();
    void Exit1Click();

    platform::TForm& Form();
    platform::TRichEdit& Editor();
    std::string StatusText() const;
    platform::TMenuItem* MenuItem(const std::string& caption) const;

private:
    bool SaveTo(const std::string& name);
    // True when the notes may be left: saved, or the user said so.
    bool MayLeave();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The one notes editor of the Edit menu, made on first use.
Teditnote& GlobalNotesEditor();

}  // namespace nv

#pragma once
// "Select What To Send to CNC": the operator picks the editor's program, its
// selection, the text from the caret to the end, or files from disk, and the
// dialog builds the send file (start string, leader, the body in the
// machine's tape code, trailer, end string) for the terminal to transmit.
#include <memory>
#include <string>
#include <vector>

#include "dnc/core/send_file.h"
#include "machine/core/mach_com_rec.h"
#include "platform/gui/component.h"

namespace nv {

namespace platform {
class TButton;
class TRadioButton;
class TStaticText;
}  // namespace platform

// The file dialogs' filter of the DNC: tape files of the default extension,
// text files, all files.
std::string TapeFileFilter(const std::string& ext);

// What the dialog needs of the editor windows.
class TSendDlgHost {
public:
    virtual ~TSendDlgHost() = default;
    // The caption of the active editor window, "NONE" without one.
    virtual std::string ActiveFileName() = 0;
    // Writes the editor text of a mode (1 all, 2 the selection, 5 the caret's
    // line to the end) with CR LF line ends; the program's name goes to
    // sourceName. False without an editor, without a selection for mode 2,
    // or when the file cannot be written.
    virtual bool ExtractEditorText(int mode, std::string& sourceName, const std::string& tempFile) = 0;
    // "Run File Cleanup Before Send from Editor": the clean-up on the active
    // editor, without its dialog.
    virtual void RunFileCleanup() = 0;
    virtual void LogActivity(const std::string& text) = 0;
};

// How a program goes out to the machine: the record's tape code, and the
// setup's stripping of line feeds and blanks, and its line comment character.
TSendBodyOptions SendBodyOptionsFor(const MachComRec& rec);

class TSendDlg : public platform::TForm {
public:
    TSendDlg(platform::TComponent* owner, TSendDlgHost& host);
    ~TSendDlg() override;

    void SetFiles(const std::string& sendFile, const std::string& bodyFile);
    void SetMachineRecord(const MachComRec& rec) { rec_ = rec; }
    void EnableEditorChoices(bool on);
    // Builds the send file for a mode (1 editor program, 2 selection, 3 a
    // disk file chosen here, 4 the named file, 5 caret to end). True when
    // the send file is built, or in mode 3 when several files were chosen
    // (their names are in ChosenFiles and the send file is left empty).
    bool BuildSendFile(int mode, const std::string& fileName = std::string());
    // The clean-up when the setup asks for it, then mode 1.
    bool SendCurrentFile();
    // The program being sent (editor file or disk file).
    const std::string& SourceName() const { return sourceName_; }
    const std::vector<std::string>& ChosenFiles() const { return chosen_; }
    void ClearChosenFiles() { chosen_.clear(); }
    // Shows the dialog modally: mrOk when OK built the send file.
    int Execute();

    // The controls, for the terminal and tests.
    platform::TRadioButton& EditorFileChoice() { return *bSendEdited_; }
    platform::TRadioButton& SelectionChoice() { return *bSendSelect_; }
    platform::TRadioButton& ToEndChoice() { return *bSendToEnd_; }
    platform::TRadioButton& DiskFileChoice() { return *bSendFile_; }
    platform::TStaticText& EditorFileLabel() { return *label2_; }
    platform::TButton& OkButton() { return *ok_; }
    platform::TButton& CancelButton() { return *cancel_; }

private:
    void OkClick();
    // Converts the source into the body file and writes the send file from
    // copySource's bytes (the body, or for mode 4 the named file as stored).
    bool Build(const std::string& sourceText, const std::string* storedBytes);
    TSendBodyOptions BodyOptions() const;

    TSendDlgHost& host_;
    MachComRec rec_;
    std::string sendFile_, bodyFile_, sourceName_;
    std::vector<std::string> chosen_;
    platform::TRadioButton *bSendEdited_, *bSendSelect_, *bSendToEnd_, *bSendFile_;
    platform::TStaticText* label2_;
    platform::TButton *ok_, *cancel_, *help_;
};

}  // namespace nv

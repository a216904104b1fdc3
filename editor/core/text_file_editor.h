#pragma once
// The editor bound to a text file: loads a file into the paragraph list line
// by line and saves the paragraphs back as CR LF lines, with an optional
// backup of the previous file.
#include <string>

#include "editor/core/custom_editor.h"

namespace nv {

class TUiCustomTextFileEditor : public TUiCustomEditor {
public:
    TUiCustomTextFileEditor() = default;

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name);
    bool IsOpen() const { return isOpen_; }
    void SetIsOpen(bool v);
    bool MakeBackup() const { return makeBackup_; }
    void SetMakeBackup(bool v) { makeBackup_ = v; }
    const std::string& BackupExt() const { return backupExt_; }
    void SetBackupExt(const std::string& ext) { backupExt_ = ext.substr(0, 3); }

    // Raise platform::EInOutError on open, read and write failures and
    // EEditorError on limit failures.
    virtual void LoadFromFile(const std::string& Name);
    virtual void SaveToFile(const std::string& Name);

    // The backup name of a file: its extension replaced by "." + BackupExt.
    std::string BackupName(const std::string& name) const;
    // Set when the loaded file held bytes the editor cannot keep (text after
    // a Ctrl-Z, the rest of a line after a NUL, characters past the
    // paragraph limit): the editor is then read-only and refuses to save
    // over that file. Empty when the file loaded whole.
    const std::string& LoadLoss() const { return loadLoss_; }

    void ShareText(TUiCustomEditor& Other) override;

private:
    std::string fileName_;
    bool isOpen_ = false;
    bool makeBackup_ = false;
    std::string backupExt_ = "BAK";
    std::string loadLoss_;
    std::string lossFile_;
};

// The published editor of the NC editor windows.
class TUiTextFileEditor : public TUiCustomTextFileEditor {
public:
    TUiTextFileEditor() = default;
};

}  // namespace nv

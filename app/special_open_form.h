#pragma once
// The special-open browser: a folder list (the parent first, then the
// sub-folders), the NC files of the folder by a mask, a text preview with
// size and date, the companion picture, Find in the preview, copy, delete
// and rename through the actions, and the "Strip Mazak Header/Trailer"
// check box. Text is CP1252; file names are the file system's bytes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/drawing_types.h"
#include "platform/gui/component.h"

namespace nv {

namespace platform {
class TCheckBox;
class TComboBox;
class TImage;
class TListBox;
class TRichEdit;
class TStaticText;
}  // namespace platform

struct TSpecialOpenActions {
    std::function<std::string(const std::string& file)> pictureFor;  // "" when none
    std::function<bool(const std::string& file, std::string& error)> deleteFile;
    // false with a message to show (empty: nothing to say)
    std::function<bool(const std::string& file, const std::string& typed, std::string& message)> renameFile;
    std::function<void()> help;  // the Help button (hidden when empty)
};

class TSpecialOpenForm {
public:
    TSpecialOpenForm(const std::string& startFolder, TSpecialOpenActions actions,
                     platform::TColor highlightColor = 0xFF0000);
    ~TSpecialOpenForm();
    // Modal; true with a chosen file.
    bool Execute(std::string& chosen, bool& stripMachineDump);

    // The parts a test drives.
    void OpenFolder(const std::string& folder);
    const std::string& Folder() const { return folder_; }
    std::vector<std::string> FolderEntries() const;
    std::vector<std::string> FileEntries() const;
    void SelectFile(int index);
    std::string CurrentFile() const;
    std::string PreviewText() const;
    std::string SizeText() const;
    std::string DateText() const;
    bool PictureShown() const;
    void SetMask(int index);
    platform::TForm& Form() { return form_; }

private:
    void ListFolder();
    void ClearView();
    void ShowFile();
    void FindInPreview();
    void DeleteCurrent();
    void RenameCurrent();

    TSpecialOpenActions actions_;
    platform::TColor highlight_;
    platform::TForm form_;
    std::string folder_;
    std::vector<std::string> subFolders_;
    std::vector<std::string> files_;
    std::string lastFind_;
    platform::TStaticText* path_ = nullptr;
    platform::TListBox* folders_ = nullptr;
    platform::TComboBox* mask_ = nullptr;
    platform::TListBox* fileList_ = nullptr;
    platform::TStaticText* size_ = nullptr;
    platform::TStaticText* date_ = nullptr;
    platform::TRichEdit* text_ = nullptr;
    platform::TImage* picture_ = nullptr;
    platform::TCheckBox* strip_ = nullptr;
};

// Shows the browser; tests answer it instead (an empty function restores it).
bool SpecialOpenDialog(const std::string& startFolder, const TSpecialOpenActions& actions, std::string& chosen,
                       bool& stripMachineDump, platform::TColor highlightColor = 0xFF0000);
void SetSpecialOpenAnswerForTesting(std::function<bool(std::string& chosen, bool& strip)> answer);

}  // namespace nv

#pragma once
// The common dialogs: open (one or more files), save, choose a folder, and
// the one-line input query. Filters are "Name|*.a;*.b|Name|*.c". A dialog
// starts in the given folder, or in the nearest folder above it that
// exists. Text is CP1252; file names are the file system's bytes.
#include <functional>
#include <string>
#include <vector>

namespace nv::platform {

bool OpenFilesDialog(const std::string& title, const std::string& initialFolder, const std::string& filter,
                     const std::string& defaultExt, bool multiSelect, std::vector<std::string>& files);
bool SaveFileDialog(const std::string& title, const std::string& initialFolder, const std::string& filter,
                    const std::string& defaultExt, const std::string& proposed, std::string& file);
bool SelectFolderDialog(const std::string& caption, std::string& folder);
// The class library's input query; false when cancelled.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

// A font as the font dialog shows and returns it (size in points).
struct TFontChoice {
    std::string Name;
    int Size = 10;
    bool Bold = false, Italic = false;
};
// The font dialog; fixedPitchOnly lists only fixed-pitch fonts. False when cancelled.
bool ChooseFontDialog(const std::string& title, bool fixedPitchOnly, TFontChoice& font);

// The filter as the toolkit's dialogs take it: "Name (*.a *.b);;Name2 (*.c)";
// a name that already shows its patterns keeps them once.
std::string ToolkitFilter(const std::string& filter);
// The folder a dialog starts in: the folder itself, or the nearest one
// above it that exists, or the home folder.
std::string ExistingFolderOf(const std::string& folder);

// Tests answer the dialogs above; an empty function restores the real ones.
struct DialogAnswers {
    std::function<bool(std::vector<std::string>&)> openFiles;
    std::function<bool(const std::string& proposed, std::string&)> saveFile;
    std::function<bool(std::string&)> folder;
    std::function<bool(const std::string& prompt, std::string&)> input;
    std::function<bool(bool fixedPitchOnly, TFontChoice&)> font;
};
void SetDialogAnswersForTesting(DialogAnswers answers);

}  // namespace nv::platform

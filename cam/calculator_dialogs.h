#pragma once
// The engraving wizard and the shop calculators' dialogs. Each keeps its
// entries for the run; the modal ones stay open on an error and on OK leave
// their result (a program, a report or a number) on the clipboard,
// returning mrOk. The small calculator is a window that stays open beside
// the others.
#include <memory>
#include <string>

namespace nv {

class TBoundDialog;

// Where the engraver finds its fonts (with a trailing '/'): beside the
// program unless set.
std::string EngraverFontFolder();
void SetEngraverFontFolder(const std::string& folder);

int ShowEngraverDialog();
int ShowSpeedFeedDialog();
int ShowDrillDepthDialog();
int ShowTriangleDialog();

// The small calculator window.
class TBrevoCalcWindow {
public:
    TBrevoCalcWindow();
    ~TBrevoCalcWindow();
    TBrevoCalcWindow(const TBrevoCalcWindow&) = delete;
    TBrevoCalcWindow& operator=(const TBrevoCalcWindow&) = delete;
    void Show();
    bool Showing() const;
    // A key as a click on it (false for a key the window lacks).
    bool Press(const std::string& key);
    std::string DisplayText() const;
    // The display's value on the clipboard, five decimals, trailing zeros
    // removed, the point kept.
    void CopyToClipboard();
    TBoundDialog& Dialog();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Starts the desktop's own calculator; false when none is installed.
bool StartSystemCalculator();

}  // namespace nv

#pragma once
// The engraving wizard and the shop calculators' dialogs. Each keeps its
// entries for the run; the modal ones stay open on an error and on OK leave
// their result (a program, a report or a number) on the clipboard,
// returning mrOk. The small calculator is a window that stays open beside
// the others.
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

// The small calculator window, made at its first use.
class TBrevoCalcWindow {
public:
    static TBrevoCalcWindow& Instance();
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
    TBrevoCalcWindow();
    struct Impl;
    Impl* impl_;
};

// The desktop's own calculator when one is installed, else the small
// calculator window.
void StartSystemCalculator();

}  // namespace nv

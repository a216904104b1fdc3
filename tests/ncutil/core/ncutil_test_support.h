#pragma once
// An editor holding a program for the utilities' tests, and a progress box
// that clicks Cancel after a given number of lines.
#include <bitset>
#include <string>
#include <vector>

#include "editor/core/custom_editor.h"
#include "ncutil/core/nc_utility.h"

namespace nv::test {

// An editor whose paragraphs are exactly the lines given.
inline void SetLines(TUiCustomEditor& e, const std::vector<std::string>& lines) {
    e.ClearText();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            e.ParaList().ReplaceChars(&e, 1, 1, 0, lines[0].data(), static_cast<int>(lines[0].size()));
        else
            e.ParaList().InsertParaAfter(&e, static_cast<int>(i), lines[i].data(), static_cast<int>(lines[i].size()));
    }
    e.ParaList().UndoBuffer().Clear();
    e.SetModified(false);
}

// The control-character filter of an NC window: tabs and the other bytes
// up to blank kept as they are when the text is saved.
inline void LikeNcWindow(TUiCustomEditor& e) {
    std::bitset<256> allowed;
    for (int ch = 1; ch <= 32; ++ch) allowed[static_cast<size_t>(ch)] = true;
    e.SetControlCharFilter(true);
    e.SetAllowedControlChars(allowed);
}

inline std::vector<std::string> Lines(const TUiCustomEditor& e) {
    std::vector<std::string> out;
    for (int p = 1; p <= e.ParaCount(); ++p) out.emplace_back(e.ParaList().ParaText(p));
    return out;
}

class CancelAfter : public TNcProgress {
public:
    explicit CancelAfter(int steps) : left_(steps) {}
    void Start(const std::string& caption) override { captions.push_back(caption); }
    bool Step(int percent) override {
        percents.push_back(percent);
        return --left_ > 0;
    }
    void Finish() override { ++finished; }
    std::vector<std::string> captions;
    std::vector<int> percents;
    int finished = 0;

private:
    int left_;
};

}  // namespace nv::test

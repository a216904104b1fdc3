#include "ncutil/core/nc_utility.h"

#include <cmath>

#include "machine/core/setup_store.h"
#include "platform/base/number_format.h"

namespace nv {

TNcConventions ConventionsFromSetup(const TZVXSetupDlg& setup) {
    const TSetupControls& c = setup.Controls();
    TNcConventions conv;
    conv.CmtStart = c.CmtStart;
    conv.CmtEnd = c.CmtEnd;
    conv.RapCode = c.RapCode;
    conv.Lincode = c.Lincode;
    conv.CWcode = c.CWcode;
    conv.CCwcode = c.CCwcode;
    conv.NumberFormat = setup.GetNumberFormat();
    conv.Digl = platform::StrToInt(c.Digl);
    conv.Digr = platform::StrToInt(c.Digr);
    conv.FeedDigits = platform::StrToInt(c.FeedDigits);
    conv.ProgID = c.ProgID;
    return conv;
}

std::string MotionCodeText(const TNcConventions& conv, int code) {
    switch (code) {
        case 0: return conv.RapCode;
        case 1: return conv.Lincode;
        case 2: return conv.CWcode;
        case 3: return conv.CCwcode;
        default: return "G" + std::to_string(code);
    }
}

bool IsCommentStart(std::string_view s, size_t i, const TNcConventions& conv) {
    return !conv.CmtStart.empty() && i < s.size() && s[i] == conv.CmtStart[0];
}

size_t CommentEnd(std::string_view s, size_t start, const TNcConventions& conv) {
    if (conv.CmtEnd.size() != 1) return s.size();
    size_t e = s.find(conv.CmtEnd[0], start + 1);
    return e == std::string_view::npos ? s.size() : e + 1;
}

size_t WordEnd(std::string_view s, size_t start) {
    size_t i = start + 1;
    while (i < s.size() && IsNcWordChar(s[i])) ++i;
    return i;
}

std::vector<TBlockPiece> SplitBlock(std::string_view s, const TNcConventions& conv) {
    std::vector<TBlockPiece> pieces;
    size_t i = 0, codeStart = 0;
    while (i < s.size()) {
        if (IsCommentStart(s, i, conv)) {
            if (i > codeStart) pieces.push_back({false, std::string(s.substr(codeStart, i - codeStart))});
            size_t e = CommentEnd(s, i, conv);
            pieces.push_back({true, std::string(s.substr(i, e - i))});
            i = codeStart = e;
        } else {
            ++i;
        }
    }
    if (s.size() > codeStart) pieces.push_back({false, std::string(s.substr(codeStart))});
    return pieces;
}

std::string JoinBlock(const std::vector<TBlockPiece>& pieces) {
    std::string out;
    for (const auto& p : pieces) out += p.text;
    return out;
}

void SplitCodeAndComments(std::string_view s, const TNcConventions& conv, std::string& code, std::string& comments) {
    code.clear();
    comments.clear();
    for (const auto& p : SplitBlock(s, conv)) (p.comment ? comments : code) += p.text;
}

void ReplaceFirst(std::string& S, const std::string& OldText, const std::string& NewText) {
    if (OldText.empty()) return;
    size_t at = S.find(OldText);
    if (at != std::string::npos) S.replace(at, OldText.size(), NewText);
}

// ---- the run

TNcUtilityRun::TNcUtilityRun(TUiCustomEditor& editor, TNcProgress* progress, const std::string& caption)
    : editor_(editor), progress_(progress) {
    int l1, c1, l2, c2;
    if (editor_.GetSelection(l1, c1, l2, c2)) {
        int off;
        editor_.ParaList().LineToPara(l1, first_, off);
        editor_.ParaList().LineToPara(l2, last_, off);
        selected_ = true;
    }
    if (progress_) progress_->Start(caption);
    editor_.DisableRedraw();
    previousGroup_ = editor_.BeginUndoGroup();
    if (editor_.ReadOnly()) cancelled_ = true;
}

TNcUtilityRun::~TNcUtilityRun() {
    if (open_) {
        // Left by an exception: the program goes back to what it was.
        cancelled_ = true;
        try {
            Finish();
        } catch (...) {
        }
    }
}

void TNcUtilityRun::SetCaption(const std::string& caption) {
    if (progress_) progress_->Start(caption);
    lastPercent_ = -1;
}

bool TNcUtilityRun::Step(int line, int count) {
    if (cancelled_) return false;
    if (selected_ || !progress_) return true;
    int percent = count > 0 ? static_cast<int>(std::lround(100.0 * line / count)) : 100;
    if (!progress_->Step(percent)) cancelled_ = true;
    lastPercent_ = percent;
    return !cancelled_;
}

bool TNcUtilityRun::ForEachLine(const std::function<bool(int, std::string_view, std::string&)>& worker) {
    if (cancelled_) return false;
    std::string out;
    if (selected_) {
        for (int p = first_; p <= last_ && p <= LineCount(); ++p) {
            out.clear();
            if (worker(p, Line(p), out)) SetLine(p, out);
        }
        return true;
    }
    const int count = LineCount();
    for (int p = 1; p <= LineCount(); ++p) {
        out.clear();
        if (worker(p, Line(p), out)) SetLine(p, out);
        if (!Step(p, count)) return false;
    }
    return true;
}

void TNcUtilityRun::Check(uint16_t code) {
    if (code != kEdOk) RaiseEditorError(code);
}

void TNcUtilityRun::SetLine(int p, std::string_view text) {
    std::string_view old = Line(p);
    size_t pre = 0, n = std::min(old.size(), text.size());
    while (pre < n && old[pre] == text[pre]) ++pre;
    if (pre == old.size() && pre == text.size()) return;
    size_t post = 0;
    while (post < n - pre && old[old.size() - 1 - post] == text[text.size() - 1 - post]) ++post;
    const int oldCount = static_cast<int>(old.size() - pre - post);
    const int newCount = static_cast<int>(text.size() - pre - post);
    // text may point into the paragraph itself: copy what is inserted first.
    std::string ins(text.substr(pre, static_cast<size_t>(newCount)));
    Check(editor_.ParaList().ReplaceChars(&editor_, p, static_cast<int>(pre) + 1, oldCount, ins.data(), newCount));
    ++changes_;
    if (p != lastChangedLine_) ++changedLines_;
    lastChangedLine_ = p;
}

void TNcUtilityRun::DeleteLine(int p) {
    if (LineCount() <= 1) {
        SetLine(1, "");
        return;
    }
    Check(editor_.ParaList().DeletePara(&editor_, p));
    ++changes_;
    ++changedLines_;
    lastChangedLine_ = 0;
    if (selected_ && p <= last_) --last_;
}

void TNcUtilityRun::InsertLine(int p, std::string_view text) {
    std::string s(text);
    if (p > LineCount())
        Check(editor_.ParaList().InsertParaAfter(&editor_, LineCount(), s.data(), static_cast<int>(s.size())));
    else
        Check(editor_.ParaList().InsertPara(&editor_, p, s.data(), static_cast<int>(s.size())));
    ++changes_;
    ++changedLines_;
    lastChangedLine_ = 0;
    if (selected_ && p <= last_) ++last_;
}

void TNcUtilityRun::RollBack() {
    if (changes_ > 0) {
        editor_.Undo();
        // The cancelled group is gone for good: Redo must not replay it.
        editor_.DiscardRedo();
    }
    changes_ = 0;
    changedLines_ = 0;
}

TNcRunResult TNcUtilityRun::Finish() {
    TNcRunResult result;
    if (!open_) return result;
    open_ = false;
    editor_.EndUndoGroup(previousGroup_);
    if (cancelled_ && !previousGroup_) RollBack();
    result.Cancelled = cancelled_;
    result.ChangedLines = changedLines_;
    if (progress_) progress_->Finish();
    editor_.SetCaretPosition(1, 1);
    editor_.EnableRedraw();
    if (changes_ > 0 && editor_.OnChange) editor_.OnChange(editor_);
    return result;
}

}  // namespace nv

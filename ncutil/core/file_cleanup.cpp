#include "ncutil/core/file_cleanup.h"

#include "platform/base/atomic_file_writer.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"

namespace nv {

bool TFileCleanupOptions::Any() const {
    return FixEol || DeleteBeforePercent || RemoveControlChars || RemoveComments || RemoveBlankLines ||
           DeleteAfterEnd || AppendPercent || StripTabs || Uppercase;
}

TFileCleanupOptions CleanupOptionsFrom(const std::array<bool, 10>& f) {
    TFileCleanupOptions o;
    o.DeleteBeforePercent = f[1];
    o.RemoveControlChars = f[2];
    o.RemoveComments = f[3];
    o.RemoveBlankLines = f[4];
    o.DeleteAfterEnd = f[5];
    o.AppendPercent = f[6];
    o.FixEol = f[7];
    o.StripTabs = f[8];
    o.Uppercase = f[9];
    return o;
}

void FixEolStep(TNcUtilityRun& run) {
    // A line that holds line-end characters (pasted or typed in) becomes
    // the lines they separate: CR LF, a lone LF and a lone CR each end one.
    for (int p = 1; p <= run.LineCount(); ++p) {
        std::string_view s = run.Line(p);
        if (s.find_first_of("\r\n") == std::string_view::npos) continue;
        std::vector<std::string> parts(1);
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r' || s[i] == '\n') {
                if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
                parts.emplace_back();
            } else {
                parts.back() += s[i];
            }
        }
        run.SetLine(p, parts[0]);
        for (size_t k = 1; k < parts.size(); ++k) run.InsertLine(p + static_cast<int>(k), parts[k]);
        p += static_cast<int>(parts.size()) - 1;
    }
}

void DeleteBeforePercentStep(TNcUtilityRun& run) {
    run.SetCaption("Delete All Before First \"%\" ...");
    // A text without "%" has no program start to cut to: it stays whole.
    int found = 0;
    for (int p = 1; p <= run.LineCount() && !found; ++p)
        if (run.Line(p).find('%') != std::string_view::npos) found = p;
    if (!found) return;
    for (int p = 1; p < found; ++p) {
        run.SetLine(p, "");
        if (!run.Step(p, found)) return;
    }
    std::string_view s = run.Line(found);
    run.SetLine(found, std::string(s.substr(s.find('%'))));
}

void RemoveControlCharsStep(TNcUtilityRun& run) {
    run.SetCaption("Removing Control Characters ...");
    run.ForEachLine([](int, std::string_view s, std::string& out) {
        for (char ch : s) {
            unsigned char c = static_cast<unsigned char>(ch);
            if (c == '\t' || (c >= 32 && c <= 127)) out += ch;
        }
        return out.size() != s.size();
    });
}

void RemoveCommentsStep(TNcUtilityRun& run, const TNcConventions& conv) {
    run.SetCaption("Removing Comments ...");
    run.ForEachLine([&](int, std::string_view s, std::string& out) {
        for (const auto& piece : SplitBlock(s, conv))
            if (!piece.comment) out += piece.text;
        return out.size() != s.size();
    });
}

void RemoveBlankLinesStep(TNcUtilityRun& run) {
    run.SetCaption("Removing Blank Lines ...");
    // The last line (of the text or of the selection) is never removed.
    const int count = run.LineCount();
    int n = run.FirstLine();
    while (n < run.LastLine()) {
        if (!run.Step(n, count)) return;
        if (run.Line(n).empty())
            run.DeleteLine(n);
        else
            ++n;
    }
}

namespace {

// An M word of the program's end (M2, M02, M30, M99) outside comments.
bool HoldsProgramEnd(std::string_view s, const TNcConventions& conv) {
    bool end = false;
    ForEachWholeWord(s, conv, 'M', [&](int v) { end = end || v == 2 || v == 30 || v == 99; });
    return end;
}

}  // namespace

void DeleteAfterProgramEndStep(TNcUtilityRun& run, const TNcConventions& conv) {
    run.SetCaption("Delete All After End ...");
    const int count = run.LineCount();
    int end = 0;
    for (int p = count; p >= 1; --p) {
        if (!run.Step(p, count)) return;
        if (HoldsProgramEnd(run.Line(p), conv)) {
            end = p;
            break;
        }
    }
    if (end == 0) return;
    for (int p = run.LineCount(); p > end; --p) run.DeleteLine(p);
}

void AppendPercentStep(TNcUtilityRun& run) {
    // "%" as a line of its own before the text's final empty line.
    const int last = run.LineCount();
    if (run.Line(last).empty() && last > 1)
        run.InsertLine(last, "%");
    else if (run.Line(last).empty())
        run.SetLine(last, "%");
    else
        run.InsertLine(last + 1, "%");
}

void StripTabsStep(TNcUtilityRun& run) {
    for (int p = 1; p <= run.LineCount(); ++p) {
        std::string_view s = run.Line(p);
        if (s.find('\t') == std::string_view::npos) continue;
        std::string out;
        for (char c : s)
            if (c != '\t') out += c;
        run.SetLine(p, out);
    }
}

void ConvertToUppercaseStep(TNcUtilityRun& run) {
    run.SetCaption("Converting to Uppercase ...");
    run.ForEachLine([](int, std::string_view s, std::string& out) {
        bool any = false;
        out.assign(s);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32), any = true;
        return any;
    });
}

TNcRunResult ConvertToUppercase(TUiCustomEditor& editor, TNcProgress* progress) {
    TNcUtilityRun run(editor, progress, "Converting to Uppercase ...");
    ConvertToUppercaseStep(run);
    return run.Finish();
}

TNcRunResult FileCleanup(TUiCustomEditor& editor, TNcProgress* progress, const TFileCleanupOptions& o,
                         const TNcConventions& conv) {
    TNcUtilityRun run(editor, progress, "File Cleanup");
    if (o.FixEol) FixEolStep(run);
    if (o.DeleteBeforePercent && !run.Cancelled()) DeleteBeforePercentStep(run);
    if (o.RemoveControlChars && !run.Cancelled()) RemoveControlCharsStep(run);
    if (o.RemoveComments && !run.Cancelled()) RemoveCommentsStep(run, conv);
    if (o.RemoveBlankLines && !run.Cancelled()) RemoveBlankLinesStep(run);
    if (o.DeleteAfterEnd && !run.Cancelled()) DeleteAfterProgramEndStep(run, conv);
    if (o.AppendPercent && !run.Cancelled()) AppendPercentStep(run);
    if (o.StripTabs && !run.Cancelled()) StripTabsStep(run);
    if (o.Uppercase && !run.Cancelled()) ConvertToUppercaseStep(run);
    return run.Finish();
}

// ---- splitting

namespace {

class SplitWriter {
public:
    explicit SplitWriter(TSplitResult& result) : result_(result) {}
    ~SplitWriter() {
        if (open_) file_.Abandon();
    }
    bool IsOpen() const { return open_; }
    void Open(const std::string& path, const std::string& prefix) {
        int code = 0;
        if (!file_.Open(path, &code)) throw platform::EInOutError(platform::IoCodeText(code), code);
        open_ = true;
        path_ = path;
        if (!prefix.empty()) Line(prefix);
    }
    void Line(std::string_view s) {
        file_.Write(s);
        file_.Write("\r\n");
    }
    void Close(const std::string& suffix) {
        if (!open_) return;
        if (!suffix.empty()) Line(suffix);
        open_ = false;
        int code = 0;
        if (!file_.Commit(&code)) throw platform::EInOutError(platform::IoCodeText(code), code);
        result_.Files.push_back(path_);
    }

private:
    TSplitResult& result_;
    platform::AtomicFileWriter file_;
    bool open_ = false;
    std::string path_;
};

}  // namespace

TSplitResult SplitFile(const TUiCustomEditor& editor, TNcProgress* progress, const TSplitOptions& o,
                       const TSplitAskFile& ask) {
    TSplitResult result;
    if (progress) progress->Start("Splitting File ...");
    struct Done {
        TNcProgress* p;
        ~Done() {
            if (p) p->Finish();
        }
    } done{progress};
    SplitWriter out(result);
    const TUiParaList& list = editor.ParaList();
    const int count = list.ParaCount();
    for (int p = 1; p <= count; ++p) {
        std::string s(list.ParaText(p));
        if (s.empty() || (o.Prefix.size() == 1 && s[0] == o.Prefix[0])) continue;
        if (progress && !progress->Step(static_cast<int>(100LL * p / count))) {
            result.Cancelled = true;
            break;
        }
        if (o.ProgLetter.size() == 1 && s[0] == o.ProgLetter[0]) {
            out.Close(o.Suffix);
            if (s[0] == ':') s[0] = 'O';
            std::string name(1, s[0]);
            for (size_t i = 1; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) name += s[i];
            // The name comes from the text: it stays a plain name in the folder.
            if (!IsAsciiLetter(name[0]) && !(name[0] >= '0' && name[0] <= '9')) name[0] = '_';
            std::string path = o.Folder;
            if (!path.empty() && path.back() != '/') path += '/';
            path += name + "." + o.Ext;
            if (o.Mode == 1 && platform::FileExists(path) && (!ask || !ask(path))) {
                result.Cancelled = true;
                break;
            }
            out.Open(path, o.Prefix);
        }
        if (out.IsOpen()) out.Line(s);
    }
    out.Close(o.Suffix);
    return result;
}

}  // namespace nv

#include "app/program_print.h"

#include <cmath>

#include "editor/core/custom_editor.h"
#include "machine/core/setup_store.h"
#include "platform/base/datetime.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/print_job.h"
#include "shell/core/workbench.h"

namespace nv {

using namespace platform;

namespace {

// The printer's resolution: fine enough for small print fonts.
constexpr int kPrintPixelsPerInch = 300;

// The integer nearest to v, a half going to the even neighbour.
int Nearest(double v) { return int(std::nearbyint(v)); }

std::string FixedWidth(double v, int width) {
    std::string s = FloatToStrF(v, FloatFormat::ffFixed, 15, 1, '.');
    if (int(s.size()) < width) s.insert(0, size_t(width - int(s.size())), ' ');
    return s;
}

// One job's layout state.
class TProgramPrinter {
public:
    TProgramPrinter(TPrintJob& job, const TUiCustomEditor& editor, const std::string& fileName,
                    const TProgramPrintOptions& o)
        : job_(job), editor_(editor), fileName_(fileName), o_(o), px_(job.PixelsPerInch()), py_(job.PixelsPerInch()) {
        font_.SetName(o.Font.Name.empty() ? std::string("Courier New") : o.Font.Name);
        // Points at the printer's resolution, as a printer canvas takes them.
        font_.SetHeight(-std::max(1, Nearest(double(std::max(1, o.Font.Size)) * py_ / 72.0)));
        font_.SetColor(clBlack);
        h_ = std::max(1, font_.Metrics().tmHeight);
    }

    void Pretty() {
        y_ = Nearest(py_ * o_.MarginTop);
        PageHeader();
        std::string buffer;
        for (int n = 1; n <= editor_.LineCount(); ++n) Line(std::string(editor_.PrintableLineView(n, buffer, 1024)), true);
    }

    void Plain() {
        const int blank = std::max(1, font_.TextWidth(" "));
        const std::string margin(size_t(std::max(0, Nearest(px_ * o_.MarginLeft / blank))), ' ');
        y_ = Nearest(py_ * o_.MarginTop);
        if (o_.Headers)
            PlainLine("**** " + ExtractFileName(fileName_) + " -- " + o_.DateTime + " ****");
        std::string buffer;
        for (int n = 1; n <= editor_.LineCount(); ++n)
            PlainLine(margin + std::string(editor_.PrintableLineView(n, buffer, 1024)));
    }

private:
    bool PastBottom() const { return y_ + h_ > job_.PageHeight() - py_ * o_.MarginBottom; }

    // A text device: lines run down the page and go on at the top of the next.
    void PlainLine(const std::string& text) {
        if (PastBottom()) {
            job_.NewPage();
            y_ = Nearest(py_ * o_.MarginTop);
        }
        font_.SetStyle(0);
        job_.TextOut(0, y_, text, font_);
        y_ += h_;
    }

    void Line(const std::string& text, bool emphasis) {
        int x = Nearest(px_ * o_.MarginLeft);
        bool comment = false;
        if (!text.empty()) {
            if (PastBottom()) {
                y_ = Nearest(py_ * o_.MarginTop);
                job_.NewPage();
                PageHeader();
            }
            if (!emphasis) {
                font_.SetStyle(0);
                font_.SetColor(clBlack);
                job_.TextOut(10, y_, text, font_);
            } else {
                const bool holdsStart = !o_.CommentStart.empty() && text.find(o_.CommentStart) != std::string::npos;
                const bool holdsEnd = !o_.CommentEnd.empty() && text.find(o_.CommentEnd) != std::string::npos;
                for (char ch : text) {
                    if (holdsStart && ch == o_.CommentStart[0]) comment = true;
                    const bool numeric = (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.';
                    if (comment) {
                        if (o_.Color) font_.SetStyle(0), font_.SetColor(o_.CommentColor);
                        else font_.SetStyle(fsItalic), font_.SetColor(clBlack);
                    } else if (o_.Color) {
                        font_.SetStyle(0);
                        font_.SetColor(numeric ? o_.NonAlphaColor : o_.AlphaColor);
                    } else {
                        font_.SetStyle(numeric ? TFontStyles(0) : TFontStyles(fsBold));
                        font_.SetColor(clBlack);
                    }
                    const std::string one(1, ch);
                    job_.TextOut(x, y_, one, font_);
                    const int w = font_.TextWidth(one);
                    x += comment ? Nearest(w * 1.1) : w;
                    if (holdsEnd && ch == o_.CommentEnd[0]) comment = false;
                }
            }
        }
        y_ += h_;
    }

    void PageHeader() {
        if (!o_.Headers) return;
        // A frame (its inside stays white, so that the header reads on paper).
        TCanvas& c = job_.Canvas();
        c.Pen().Color = clBlack;
        c.Pen().Width = 6;
        c.Brush().Style = TBrushStyle::bsClear;
        c.Rectangle(6, y_, job_.PageWidth() - 6, y_ + 4 * h_);
        c.Pen().Width = 1;
        c.Brush().Style = TBrushStyle::bsSolid;
        c.Brush().Color = clWhite;
        y_ += h_ / 2;
        Line("     File Name : " + fileName_, false);
        Line("     Time/Date : " + o_.DateTime + "                           Page # " + std::to_string(page_), false);
        Line(PrintSizeLine(editor_.TextLength()), false);
        y_ += h_;
        ++page_;
    }

    TPrintJob& job_;
    const TUiCustomEditor& editor_;
    std::string fileName_;
    const TProgramPrintOptions& o_;
    TFont font_;
    int px_, py_, h_ = 1, y_ = 0, page_ = 1;
};

}  // namespace

std::string PrintSizeLine(int64_t bytes) {
    const double feet = double(bytes) / 120.0;
    return "     File Size : " + std::to_string(bytes) + " Chars, " + FixedWidth(feet, 5) + " Feet, " +
           FixedWidth(feet * 0.3, 5) + " Meters";
}

TProgramPrintOptions CurrentProgramPrintOptions() {
    TProgramPrintOptions o;
    o.Pretty = PPrint;
    o.Color = CPrint;
    o.Headers = HPrint;
    o.MarginLeft = PrintMarginLeft;
    o.MarginTop = PrintMarginTop;
    o.MarginBottom = PrintMarginBottom;
    o.Font = PrintFont;
    o.AlphaColor = AColor;
    o.NonAlphaColor = NaColor;
    o.CommentColor = CColor;
    o.CommentStart = ZVXSetupDlg().Controls().CmtStart;
    o.CommentEnd = ZVXSetupDlg().Controls().CmtEnd;
    o.DateTime = FormatDateTime("c", Now());
    return o;
}

void PrintProgram(TPrintJob& job, const TUiCustomEditor& editor, const std::string& fileName,
                  const TProgramPrintOptions& options) {
    TProgramPrinter printer(job, editor, fileName, options);
    if (options.Pretty) printer.Pretty();
    else printer.Plain();
}

void PrintProgramCommand(TEditorWindowModel& window, bool pdf, TPrintSpooler& spooler) {
    TUiCustomTextFileEditor& editor = window.Editor();
    const std::string fileName = editor.FileName().empty() ? window.Caption() : editor.FileName();
    const bool landscape = (pdf ? PrintPdfOrient : PrintSysOrient) == 1;
    TPrintJob job(std::string(EditionName) + " :" + ExtractFileName(fileName), landscape, kPrintPixelsPerInch);
    PrintProgram(job, editor, fileName, CurrentProgramPrintOptions());
    std::string error;
    if (pdf) {
        std::string file;
        const std::string proposed = ChangeFileExt(ExtractFileName(fileName), ".PDF");
        if (!SaveFileDialog("Print to PDF File", ExtractFilePath(fileName), "PDF File|*.PDF", "PDF", proposed, file))
            return;
        if (!job.SavePdf(file, error)) MessageDlg(error, MsgDlgType::mtError, mbOK);
        return;
    }
    if (!spooler.SubmitJob(job, "NCPRINT", PrinterSys, error)) MessageDlg(error, MsgDlgType::mtError, mbOK);
}

}  // namespace nv

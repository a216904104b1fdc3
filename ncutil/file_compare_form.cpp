#include "ncutil/file_compare_form.h"

#include <algorithm>
#include <cmath>

#include "controls/table/table_grid.h"
#include "controls/table/text_grid.h"
#include "platform/base/clipboard.h"
#include "platform/base/datetime.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "platform/base/ui_dispatcher.h"
#include "platform/gui/application.h"
#include "platform/gui/button.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/component.h"
#include "platform/gui/memo.h"
#include "platform/gui/menu.h"
#include "platform/gui/menu_bar.h"
#include "platform/gui/page_control.h"
#include "platform/gui/print_job.h"
#include "platform/gui/panel.h"
#include "platform/gui/radio_group.h"
#include "platform/gui/static_text.h"
#include "shell/core/html_help.h"
#include "shell/core/shared_vars.h"

namespace nv {

using namespace platform;

namespace {

constexpr unsigned kHelpContext = 108;
constexpr uint32_t kPumpInterval = 250;  // ms between message runs while comparing
const char* const kStampFormat = "dd-mmm-yyyy hh:mm:ss";

void ErrorBox(const std::string& text) { MessageDlg(text, MsgDlgType::mtError, mbOK); }

std::string Stamp() { return FormatDateTime(kStampFormat, Now()); }

// The grid: a right click in a line-number column lists that file.
class TDiffTable : public TUiTable {
public:
    using TUiTable::TUiTable;
    std::function<void(int row, int col)> OnRightClick;

protected:
    void WndProc(Msg& msg) override {
        if (msg.id == WM_RBUTTONDOWN && OnRightClick) {
            int row = -1, col = -1;
            CellAtPoint(LoSigned(static_cast<uintptr_t>(msg.lParam)), HiSigned(static_cast<uintptr_t>(msg.lParam)), row,
                        col);
            OnRightClick(row, col);
            return;
        }
        TUiTable::WndProc(msg);
    }
};

}  // namespace

void LayOutPrintText(TPrintJob& job, const std::string& text) {
    const int ppi = job.PixelsPerInch();
    auto pixels = [ppi](double inches) { return static_cast<int>(std::lround(std::max(0.0, inches) * ppi)); };
    TFont font;
    font.SetName(PrintFont.Name.empty() ? std::string("Courier New") : PrintFont.Name);
    font.SetPitch(TFontPitch::fpFixed);
    // Points at the page's resolution.
    font.SetHeight(-std::max(1, static_cast<int>(std::lround(std::max(1, PrintFont.Size) * ppi / 72.0))));
    TFontStyles style = 0;
    if (PrintFont.Bold) style |= TFontStyles(fsBold);
    if (PrintFont.Italic) style |= TFontStyles(fsItalic);
    font.SetStyle(style);
    font.SetColor(clBlack);
    const int height = std::max(1, font.Metrics().tmHeight);
    const int left = pixels(PrintMarginLeft), top = pixels(PrintMarginTop);
    const int bottom = std::max(top + height, job.PageHeight() - pixels(PrintMarginBottom));
    int y = top;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\n\f", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) {
            if (y + height > bottom) {
                job.NewPage();
                y = top;
            }
            job.TextOut(left, y, line, font);
        }
        if (end < text.size() && text[end] == '\f') {
            // A page ends here; the next line starts the next one.
            if (end + 1 < text.size()) {
                job.NewPage();
                y = top;
            }
        } else {
            y += height;
        }
        at = end + 1;
    }
}

bool PrintText(TPrintSpooler& spooler, const std::string& title, const std::string& text, std::string& error) {
    TPrintJob job(title, PrintSysOrient == 1);
    LayOutPrintText(job, text);
    return spooler.SubmitJob(job, "COMPARE", PrinterSys, error);
}

// ---- the summary window ---------------------------------------------------------

struct TSummaryDlg::Impl {
    TForm form;
    TMemo* memo = nullptr;
};

TSummaryDlg::TSummaryDlg(TPrintSpooler& spooler) : spooler_(spooler), impl_(std::make_unique<Impl>()) {
    TForm& f = impl_->form;
    f.SetCaption("Summary Report");
    auto* buttons = new TPanel(&f, &f);
    buttons->SetAlign(TAlign::alBottom);
    buttons->SetFlow(TFlowStyle::fsLeftToRight, 4);
    auto* print = new TButton(buttons, nullptr, "&Print");
    print->SetHint("Print Summary to a file");
    print->OnClick = [this] { Print(); };
    buttons->FlowChild(*print);
    auto* save = new TButton(buttons, nullptr, "&Save");
    save->OnClick = [this] { Save(); };
    buttons->FlowChild(*save);
    auto* copy = new TButton(buttons, nullptr, "&Copy");
    copy->OnClick = [this] { CopySelection(); };
    buttons->FlowChild(*copy);
    buttons->AddFlowSpace();
    auto* ok = new TButton(buttons, nullptr, "OK");
    ok->OnClick = [this] { impl_->form.Hide(); };
    buttons->FlowChild(*ok);
    impl_->memo = new TMemo(&f, &f);
    impl_->memo->SetAlign(TAlign::alClient);
    impl_->memo->SetReadOnly(true);
    impl_->memo->SetWordWrap(false);
    impl_->memo->SetFixedFont(true);
    // At the bottom right of the screen.
    const TRect screen = ScreenBounds();
    f.SetBounds(screen.Width() - 500 - 20, screen.Height() - 440 - 25, 500, 440);
}

TSummaryDlg::~TSummaryDlg() = default;

void TSummaryDlg::SetLines(const std::string& caption, const std::vector<std::string>& lines,
                           const std::string& document) {
    impl_->form.SetCaption(caption);
    lines_ = lines;
    document_ = document;
    std::string text;
    for (const std::string& l : lines_) text += l + "\r\n";
    impl_->memo->SetText(text);
}

void TSummaryDlg::ShowLines(int selectedLine) {
    impl_->form.Show();
    impl_->memo->SetFocus();
    // The chosen line is found by its own text (its number makes it unique).
    if (selectedLine >= 0 && selectedLine < static_cast<int>(lines_.size()))
        impl_->memo->FindNext(lines_[static_cast<size_t>(selectedLine)], true);
}

std::string TSummaryDlg::Caption() const { return impl_->form.Caption(); }
TRect TSummaryDlg::Bounds() const {
    const TWinControl& f = impl_->form;
    return TRect{f.Left(), f.Top(), f.Left() + f.Width(), f.Top() + f.Height()};
}
bool TSummaryDlg::Showing() const { return impl_->form.Visible(); }
std::string TSummaryDlg::MemoText() const { return impl_->memo->Text(); }

std::string TSummaryDlg::SummaryText(bool formFeed) const {
    std::string out = "Summary as of: " + Stamp() + "\r\n\r\n\r\n";
    for (const std::string& l : lines_) out += l + "\r\n";
    if (formFeed) out += '\f';
    return out;
}

void TSummaryDlg::Save() {
    std::string file;
    const std::string proposed = ChangeFileExt(document_.empty() ? std::string("Summary") : document_, ".lst");
    if (!SaveFileDialog("Save", ExtractFilePath(proposed), "Text Files (*.txt *.sum)|*.txt;*.sum|All Files (*.*)|*.*",
                        "lst", proposed, file))
        return;
    if (!WriteFileAtomic(file, SummaryText(false))) ErrorBox("Error on output of summary to " + file);
}

void TSummaryDlg::Print() {
    std::string error;
    if (!PrintText(spooler_, EditionName + std::string(" -- File Compare"), SummaryText(true), error))
        ErrorBox("Error on output of summary to printer\n" + error);
}

void TSummaryDlg::CopySelection() {
    const std::string s = impl_->memo->SelText();
    if (s.empty()) {
        MessageDlg("Select a block of text to copy.", MsgDlgType::mtInformation, mbOK);
        return;
    }
    SetClipboardText(s);
}

// ---- the compare window ---------------------------------------------------------

struct TGridForm::Impl {
    TForm form;
    TMenuBar* menu = nullptr;
    TPageControl* notebook = nullptr;
    TButton *down = nullptr, *top = nullptr, *open = nullptr, *run = nullptr, *summary = nullptr;
    TRadioGroup *diffGroup = nullptr, *matchGroup = nullptr;
    TStaticText* status = nullptr;
    TMenuItem *openItem = nullptr, *saveItem = nullptr, *printItem = nullptr, *cutItem = nullptr,
              *copyItem = nullptr, *allItem = nullptr, *compareItem = nullptr, *summaryItem = nullptr,
              *file1Item = nullptr, *file2Item = nullptr;
    TMenuItem *caseItem = nullptr, *leadingItem = nullptr, *blankItem = nullptr, *deleteItem = nullptr;
    TDiffTable* table = nullptr;
};

TGridForm::TGridForm(std::string optionsPath, TPrintSpooler& spooler)
    : optionsPath_(std::move(optionsPath)),
      spooler_(spooler),
      impl_(std::make_unique<Impl>()),
      summary_(std::make_unique<TSummaryDlg>(spooler)) {
    options_ = LoadFileCompareOptions(optionsPath_);
    Impl& m = *impl_;
    TForm& f = m.form;
    f.SetCaption(EditionName + std::string(" -- File Compare"));

    m.menu = new TMenuBar(&f, &f);
    m.menu->SetAlign(TAlign::alTop);
    TMainMenu& menu = m.menu->Menu();
    TMenuItem& file = menu.AddMenu("&File");
    m.openItem = &file.Add("&Open Files...", [this] { OpenFiles(); });
    m.saveItem = &file.Add("&Save Difference List...", [this] { SaveDifferenceList(); });
    m.printItem = &file.Add("&Print", [this] { Print(); });
    file.Add("E&xit", [this] { Close(); });
    TMenuItem& edit = menu.AddMenu("&Edit");
    m.cutItem = &edit.Add("Cu&t", [this] { Cut(); }, "Ctrl+X");
    m.copyItem = &edit.Add("&Copy", [this] { Copy(); }, "Ctrl+C");
    m.allItem = &edit.Add("&Select All", [this] { SelectAll(); }, "Ctrl+A");
    TMenuItem& view = menu.AddMenu("&View");
    m.compareItem = &view.Add("&Compare the Files", [this] { CompareClick(); });
    m.summaryItem = &view.Add("&Summary Report...", [this] { ShowSummary(); });
    m.file1Item = &view.Add("File &1 (Current)...", [this] { FileView(1); });
    m.file2Item = &view.Add("File &2 (Previous)...", [this] { FileView(2); });
    TMenuItem& opts = menu.AddMenu("&Options");
    auto check = [&opts](const std::string& caption, bool* field) {
        TMenuItem& item = opts.Add(caption);
        item.SetChecked(*field);
        item.OnClick = [&item, field] {
            *field = !*field;
            item.SetChecked(*field);
        };
        return &item;
    };
    m.caseItem = check("&Case Sensitive", &options_.CaseSensitive);
    m.leadingItem = check("&Exclude Leading Whitespace", &options_.ExcludeLeading);
    m.blankItem = check("&Label Blank Lines", &options_.LabelBlankLines);
    m.deleteItem = check("&Delete Created Text Files", &options_.DeleteCreatedFiles);
    menu.AddMenu("&Help").Add("&Help...", [] { ShowHelpContext(kHelpContext); });

    m.notebook = new TPageControl(&f, &f);
    m.notebook->SetAlign(TAlign::alTop);
    TTabSheet& control = m.notebook->AddPage("&Control Panel");
    control.SetFlow(TFlowStyle::fsLeftToRight, 4);
    auto button = [&control](const std::string& caption, const std::string& hint, std::function<void()> click) {
        auto* b = new TButton(&control, nullptr, caption);
        b->SetHint(hint);
        b->OnClick = std::move(click);
        control.FlowChild(*b);
        return b;
    };
    m.down = button("Do&wn", "Select Next Block", [this] { Down(); });
    m.top = button("&Top", "Go to Top of List", [this] { Top(); });
    m.open = button("O&pen Files", "Select Two Files", [this] { OpenFiles(); });
    m.run = button("&Compare", "Compare the files", [this] { CompareClick(); });
    m.summary = button("&Summary", "Show Summary Report", [this] { ShowSummary(); });
    TTabSheet& diffPage = m.notebook->AddPage("&Difference Lines Options");
    diffPage.SetFlow(TFlowStyle::fsTopToBottom, 2);
    m.diffGroup = new TRadioGroup(&diffPage, nullptr, "Difference Lines Displayed:");
    m.diffGroup->SetItems({"Lines from &both files", "F&irst file lines only", "&Second file lines only"});
    m.diffGroup->SetItemIndex(options_.DisplayDifferences);
    m.diffGroup->OnClick = [this] { options_.DisplayDifferences = std::max(impl_->diffGroup->ItemIndex(), 0); };
    diffPage.FlowChild(*m.diffGroup);
    TTabSheet& matchPage = m.notebook->AddPage("&Matching Lines Options");
    matchPage.SetFlow(TFlowStyle::fsTopToBottom, 2);
    m.matchGroup = new TRadioGroup(&matchPage, nullptr, "Add to Difference List:");
    m.matchGroup->SetItems({"&No matching lines", "&All matching lines", "Ad&jacent matching lines"});
    m.matchGroup->SetItemIndex(options_.DisplayMatches);
    m.matchGroup->OnClick = [this] { options_.DisplayMatches = std::max(impl_->matchGroup->ItemIndex(), 0); };
    matchPage.FlowChild(*m.matchGroup);

    auto* bottom = new TPanel(&f, &f);
    bottom->SetAlign(TAlign::alBottom);
    bottom->SetFlow(TFlowStyle::fsLeftToRight, 2);
    m.status = new TStaticText(bottom, nullptr, "");
    m.status->SetShowAccelChar(false);
    bottom->FlowChild(*m.status, 1);

    // The grid: block, change word, the line of each file, the text.
    m.table = new TDiffTable(&f);
    m.table->SetName("DiffGrid");
    grid_ = std::make_unique<TTextGrid>(&f, TTextGrid::TShape{2, false, 5, 0}, m.table);
    m.table->SetParentControl(&f);
    m.table->SetAlign(TAlign::alClient);
    m.table->SetVisible(true);
    m.table->SetOptions(m.table->Options().Include(otoBrowseRow).Include(otoRowSelection));
    // Program lines in the editor's font, rows twice its height.
    TFont font = m.table->Font();
    font.SetName(EditorFont.Name.empty() ? "DejaVu Sans Mono" : EditorFont.Name);
    font.SetSize(EditorFont.Size > 0 ? EditorFont.Size : 10);
    m.table->SetFont(font);
    m.table->Rows().SetDefaultHeight(2 * font.TextHeight());
    // The text column takes the screen's width but for the others (600 on a small screen).
    const int screenWidth = ScreenBounds().Width();
    const int widths[5] = {30, 60, 60, 60, screenWidth <= 640 ? 600 : screenWidth - 220};
    for (int c = 0; c < 5; ++c) m.table->Columns().Column(c)->SetWidth(widths[c]);
    const char* heading0[4] = {"Blk", "Change", "File 1", "File 2"};
    const char* heading1[4] = {"#", "Type", "Line #", "Line #"};
    for (int c = 0; c < 4; ++c) {
        grid_->SetHeading(0, c, heading0[c]);
        grid_->SetHeading(1, c, heading1[c]);
    }
    grid_->SetHeading(1, 4, " NC-Code Lines Added, Deleted, Modified");
    // Lines of file 2 only stand out in the caption colours; line numbers are centred.
    m.table->OnGetCellAttributes = [this](TComponent*, int row, int col, TUiCellAttributes& a) {
        if (col == 2 || col == 3) a.Adjust = otaCenter;  // the line numbers
        const int r = grid_->DataRow(row);
        if (r < 0 || r >= grid_->RowCount() || !grid_->Text(r, 2).empty() || grid_->Text(r, 4).empty()) return;
        if (impl_->table->IsSelected(row, col)) return;
        a.Color = SystemColor(COLOR_ACTIVECAPTION);
        a.FontColor = SystemColor(COLOR_CAPTIONTEXT);
    };
    m.table->OnClipboardCopy = [this](TComponent*) { Copy(); };
    m.table->OnClipboardCut = [this](TComponent*) { Cut(); };
    m.table->OnRightClick = [this](int row, int col) {
        const int r = grid_->DataRow(row);
        if (r < 0 || r >= grid_->RowCount() || (col != 2 && col != 3)) {
            Beep();
            return;
        }
        SelectRows(r, r);
        FileView(col - 1);
    };

    f.OnDropFiles = [this](const std::vector<std::string>& files) { DropFiles(files); };
    f.OnClose = [this] { Close(); };
    f.SetBounds(0, 0, 760, 560);
    SetCompareState(0);
}

TGridForm::~TGridForm() {
    // The table may paint while its form takes it down: nothing of this object is asked then.
    TDiffTable& t = *impl_->table;
    t.OnGetCellAttributes = nullptr;
    t.OnClipboardCopy = t.OnClipboardCut = nullptr;
    t.OnRightClick = nullptr;
    impl_->form.OnDropFiles = nullptr;
    impl_->form.OnClose = nullptr;
    grid_.reset();  // before the form that holds its table
}

TForm& TGridForm::Form() { return impl_->form; }
bool TGridForm::Showing() const { return impl_->form.Visible(); }
std::string TGridForm::StatusText() const { return impl_->status->Caption(); }

TMenuItem* TGridForm::MenuItem(const std::string& caption) const { return impl_->menu->Menu().FindItem(caption); }

void TGridForm::Show() {
    Impl& m = *impl_;
    m.caseItem->SetChecked(options_.CaseSensitive);
    m.leadingItem->SetChecked(options_.ExcludeLeading);
    m.blankItem->SetChecked(options_.LabelBlankLines);
    m.deleteItem->SetChecked(options_.DeleteCreatedFiles);
    m.form.Show();
    if (compare_.Prepared()) {
        try {
            PrepareFiles(compare_.File1(), compare_.File2());
        } catch (const Exception& e) {
            ErrorBox(e.Message());
            SetCompareState(0);
        }
    } else {
        SetCompareState(0);
    }
}

void TGridForm::Close() {
    if (!SaveFileCompareOptions(optionsPath_, options_))
        ErrorBox("Cannot write the options file " + optionsPath_);
    impl_->form.Hide();
}

void TGridForm::SetStatus(const std::string& text) { impl_->status->SetCaption(text); }

void TGridForm::SetCompareState(int state) {
    Impl& m = *impl_;
    state_ = state;
    m.notebook->SetActivePageIndex(0);
    const bool open = state == 0 || state == 1 || state == 4;
    const bool run = state == 1 || state == 3 || state == 4;
    const bool summary = state == 4;
    const bool rows = summary && compare_.Result().HasDifferences;
    m.open->SetEnabled(open);
    m.run->SetEnabled(run);
    m.run->SetCaption(state == 3 ? "&Cancel" : "&Compare");
    m.summary->SetEnabled(summary);
    m.openItem->SetEnabled(open);
    m.compareItem->SetEnabled(run);
    for (TMenuItem* i : {m.summaryItem, m.file1Item, m.file2Item}) i->SetEnabled(summary);
    for (TMenuItem* i : {m.printItem, m.saveItem, m.copyItem, m.cutItem, m.allItem}) i->SetEnabled(rows);
    m.down->SetEnabled(rows);
    m.top->SetEnabled(rows);
    m.form.SetAcceptFiles(state != 2);
    if (!m.form.Visible()) return;
    if (state == 0) m.open->SetFocus();
    else if (state == 1) m.run->SetFocus();
    else if (state == 4) m.summary->SetFocus();
}

void TGridForm::OpenFiles() {
    std::vector<std::string> first, second;
    const std::string filter = "NC-Code Files|*.TAP;*.NCC;*.NC|Any file (*.*)|*.*";
    if (!OpenFilesDialog("Select First NC-Code File...", options_.Source1Path, filter, "", false, first) ||
        first.empty())
        return;
    if (!OpenFilesDialog("Select Second NC-Code File...", options_.Source2Path, filter, "", false, second) ||
        second.empty())
        return;
    options_.Source1Path = ExtractFilePath(first[0]);
    options_.Source2Path = ExtractFilePath(second[0]);
    try {
        PrepareFiles(first[0], second[0]);
    } catch (const Exception& e) {
        Beep();
        ErrorBox(e.Message());
        return;
    }
    RunCompare();
}

void TGridForm::DropFiles(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        SetStatus("  Received: " + path);
        if (pendingFirst_.empty() || compare_.Prepared()) {
            // A first file: the pair starts again (dropping starts no comparison).
            compare_.Clear();
            pendingFirst_ = path;
            continue;
        }
        impl_->form.SetFocus();
        try {
            PrepareFiles(pendingFirst_, path);
        } catch (const Exception& e) {
            Beep();
            ErrorBox(e.Message());
        }
    }
}

void TGridForm::PrepareFiles(const std::string& a, const std::string& b) {
    compare_.Prepare(a, b);  // a refused file changes nothing
    pendingFirst_.clear();
    grid_->SetRowCount(1);
    for (int c = 0; c < 5; ++c) grid_->SetText(0, c, "");
    grid_->SetHeading(0, 4, "File 1: " + compare_.File1());
    grid_->SetHeading(1, 4, "File 2: " + compare_.File2());
    SetStatus("  READY");
    SetCompareState(1);
}

void TGridForm::CompareClick() {
    if (state_ == 3) {
        cancelRequest_ = true;
        return;
    }
    RunCompare();
}

bool TGridForm::Progress(int, int) {
    const uint32_t now = GetTickCount();
    if (state_ == 2 && now - runStart_ >= cancelDelay_) {
        SetCompareState(3);
        lastPump_ = now - kPumpInterval;  // the Cancel button at once
    }
    if (now - lastPump_ >= kPumpInterval) {
        lastPump_ = now;
        CurrentUiDispatcher().ProcessMessages();
    }
    return !cancelRequest_;
}

void TGridForm::RunCompare() {
    if (!compare_.Prepared() || state_ == 2 || state_ == 3) return;
    SetStatus("");
    cancelRequest_ = false;
    try {
        SetCompareState(2);
        runStart_ = lastPump_ = GetTickCount();
        grid_->SetRowCount(1);
        for (int c = 0; c < 5; ++c) grid_->SetText(0, c, "");
        TFileCompare::TOutcome outcome =
            compare_.Run(options_, [this](int position, int total) { return Progress(position, total); });
        grid_->SetHeading(0, 4, "File 1, " + compare_.File1() + " compared to...");
        grid_->SetHeading(1, 4, "File 2, " + compare_.File2());
        if (outcome == TFileCompare::TOutcome::Empty) {
            SetCompareState(1);
            MessageDlg("Empty file(s) ???", MsgDlgType::mtInformation, mbOK);
            return;
        }
        if (outcome == TFileCompare::TOutcome::Cancelled) {
            grid_->SetRowCount(1);
            SetStatus("");
            SetCompareState(0);
            return;
        }
    } catch (const Exception& e) {
        SetStatus("");
        ErrorBox(e.Message());
        compare_.Clear();
        grid_->SetHeading(0, 4, "");
        grid_->SetHeading(1, 4, "");
        SetCompareState(0);
        return;
    }
    ShowRows();
    SetStatus(compare_.Message());
    SetCompareState(4);
    if (grid_->RowCount() >= 2) SelectBlock(0);
}

void TGridForm::ShowRows() {
    const std::vector<TReportRow>& rows = compare_.Rows();
    impl_->table->AllowRedraw(false);
    grid_->SetRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const TReportRow& row = rows[r];
        const int i = static_cast<int>(r);
        grid_->SetText(i, 0, row.Block);
        grid_->SetText(i, 1, row.Change);
        grid_->SetText(i, 2, row.Line1);
        grid_->SetText(i, 3, row.Line2);
        grid_->SetText(i, 4, row.Text);
    }
    impl_->table->AllowRedraw(true);
}

void TGridForm::SelectRows(int top, int bottom) {
    TUiTable& t = *impl_->table;
    t.SetActiveCell(grid_->TableRow(top), 0);
    t.StartSelection(grid_->TableRow(top), 0, false);
    for (int r = top; r <= bottom; ++r) t.SelectRow(grid_->TableRow(r));
}

void TGridForm::SelectedRows(int& top, int& bottom) const {
    top = bottom = -1;
    const TUiTable& t = *impl_->table;
    for (int r = 0; r < grid_->RowCount(); ++r)
        if (t.IsSelected(grid_->TableRow(r), 0)) {
            if (top < 0) top = r;
            bottom = r;
        }
    if (top < 0 && grid_->DataRow(t.ActiveRow()) >= 0) top = bottom = grid_->DataRow(t.ActiveRow());
}

void TGridForm::SelectBlock(int from) {
    const int n = grid_->RowCount();
    int r = from;
    while (r < n && grid_->Text(r, 0).empty()) ++r;
    if (r >= n) {
        Beep();
        return;
    }
    int last = r;
    while (last + 1 < n && grid_->Text(last + 1, 0) == grid_->Text(r, 0)) ++last;
    SelectRows(r, last);
    if (grid_->TableRow(r) > 8) impl_->table->SetTopRow(std::max(grid_->TableRow(r) - 4, 2));
}

void TGridForm::Down() {
    int top, bottom;
    SelectedRows(top, bottom);
    if (bottom >= grid_->RowCount() - 1) {
        Beep();
        return;
    }
    SelectBlock(bottom + 1);
}

void TGridForm::Top() {
    impl_->table->SetTopRow(2);
    SelectBlock(0);
}

void TGridForm::Copy() {
    int top, bottom;
    SelectedRows(top, bottom);
    if (top < 0) return;
    // The rows as the grid shows them (a cut may have removed some).
    std::vector<TReportRow> rows;
    for (int r = top; r <= bottom; ++r)
        rows.push_back({grid_->Text(r, 0), grid_->Text(r, 1), grid_->Text(r, 2), grid_->Text(r, 3), grid_->Text(r, 4)});
    const std::string text = CopiedRowsText(rows, 0, static_cast<int>(rows.size()) - 1);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t e; (e = text.find("\r\n", start)) != std::string::npos; start = e + 2)
        lines.push_back(text.substr(start, e - start));
    summary_->SetLines("Saving to Clipboard", lines, summary_->Document());
    SetClipboardText(text);
    SetStatus("  " + std::to_string(bottom - top + 1) + " Lines copied");
}

void TGridForm::Cut() {
    int top, bottom;
    SelectedRows(top, bottom);
    if (top < 0) return;
    Copy();
    if (bottom - top + 1 >= grid_->RowCount()) {
        // The grid keeps one (empty) data row.
        grid_->RemoveRows(1, grid_->RowCount() - 1);
        for (int c = 0; c < 5; ++c) grid_->SetText(0, c, "");
    } else {
        grid_->RemoveRows(top, bottom - top + 1);
    }
    impl_->table->StartSelection(grid_->TableRow(std::min(top, grid_->RowCount() - 1)), 0, false);
}

void TGridForm::SelectAll() {
    SelectRows(0, grid_->RowCount() - 1);
}

void TGridForm::FileView(int file) {
    int top, bottom;
    SelectedRows(top, bottom);
    int line = 0;
    if (top >= 0) platform::TryStrToInt(grid_->Text(top, file + 1).substr(0, 10), line);
    SetStatus("Loading Source file...");
    const std::string path = file == 1 ? compare_.File1() : compare_.File2();
    summary_->SetLines("Listing for:  " + ExtractFileName(path), compare_.Listing(file), path);
    // The listing's lines follow four lines of heading; line numbers count from 1.
    summary_->ShowLines(line > 0 ? line + 3 : -1);
    SetStatus("");
}

void TGridForm::ShowSummary() {
    summary_->SetLines("Summary Report", compare_.SummaryLines(), "Summary");
    summary_->ShowLines();
}

void TGridForm::WriteList(const std::string& destination, bool toPrinter) {
    const std::string text = compare_.DifferenceList(Stamp());
    std::string error;
    const bool ok = toPrinter ? PrintText(spooler_, EditionName + std::string(" -- File Compare"), text, error)
                              : WriteFileAtomic(destination, text);
    if (!ok) ErrorBox("Error on output of list to " + destination + (error.empty() ? "" : "\n" + error));
}

void TGridForm::SaveDifferenceList() {
    std::string file;
    const std::string proposed = ChangeFileExt(compare_.File1(), ".dif");
    if (!SaveFileDialog("Save Difference List", ExtractFilePath(proposed),
                        "Text Files (*.txt *.sum)|*.txt;*.sum|All Files (*.*)|*.*", "dif", proposed, file))
        return;
    WriteList(file, false);
    SetStatus("  Difference list for " + compare_.File1() + " saved to " + ExtractFileName(file));
}

void TGridForm::Print() { WriteList("printer", true); }

}  // namespace nv

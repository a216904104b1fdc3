#include "app/edit_search_insert.h"

#include <memory>

#include "editor/core/custom_editor.h"
#include "machine/core/setup_store.h"
#include "machine/numeric_edit.h"
#include "ncutil/core/find_lines.h"
#include "ncutil/process_dlg.h"
#include "controls/table/entry_cells.h"
#include "controls/table/table_grid.h"
#include "platform/base/datetime.h"
#include "platform/base/locale.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "controls/misc/bound_dialog.h"
#include "platform/gui/canvas.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/component.h"
#include "shell/core/html_help.h"
#include "shell/core/macro_library.h"
#include "shell/core/shared_vars.h"
#include "shell/maths/wmathlib.h"

namespace nv {

using platform::MessageDlg;
using platform::MsgDlgType;

TSearchState& SearchState() {
    static TSearchState s;
    return s;
}

std::string CommentText(const std::string& start, const std::string& comment, const std::string& end) {
    return start + comment + end + "\r\n";
}

bool ExpressionText(const std::string& expression, std::string& out) {
    double v = 0;
    if (!TryEvaluateText(expression, v, false)) return false;
    const TZVXSetupDlg& s = ZVXSetupDlg();
    int digl = 3, digr = 4;
    platform::TryStrToInt(s.Controls().Digl, digl);
    platform::TryStrToInt(s.Controls().Digr, digr);
    out = FormatNCNumber(s.GetNumberFormat(), digl, digr, v);
    return true;
}

std::string SpecialCharacterText(int code) {
    return code > 0 && code <= 255 ? std::string(1, static_cast<char>(code)) : std::string();
}

std::string DateTimeText() {
    const platform::FormatSettings& f = platform::DefaultFormatSettings();
    return platform::FormatDateTime(f.ShortDateFormat + " " + f.LongTimeFormat, platform::Now());
}

namespace {

void Inform(const std::string& text) { MessageDlg(text, MsgDlgType::mtInformation, platform::mbOK); }
void NotFound(const std::string& text) { Inform("Search string '" + text + "' not found"); }

TUiCustomEditor* Active(TWorkbench& bench) {
    TEditorWindowModel* w = bench.ActiveWindow();
    return w ? &w->Editor() : nullptr;
}

// The text at the caret, replacing a selection, as one undo step.
void InsertAtCaret(TUiCustomEditor& e, const std::string& text) {
    if (text.empty()) return;
    e.InsertText(text);
}

uint8_t FindOptions(const TSearchState& s, bool withDirection) {
    uint8_t o = 0;
    if (withDirection && s.Up) o |= frBackward;
    if (s.MatchCase) o |= frMatchCase;
    if (s.WholeWord) o |= frWholeWords;
    return o;
}

void Search(TUiCustomEditor& e, const std::string& text, uint8_t options) {
    if (!e.FindText(text.c_str(), options)) NotFound(text);
}

TCommand Cmd(const char* id, const char* menu, const char* caption, std::function<void()> run,
             const char* shortcut = "") {
    TCommand c;
    c.Id = id;
    c.Menu = menu;
    c.Caption = caption;
    c.Run = std::move(run);
    c.Shortcut = shortcut;
    return c;
}

// An editor command: the editor check, then the action on the active editor.
TCommand EditorCmd(TWorkbench& bench, const char* id, const char* menu, const char* caption,
                   std::function<void(TUiCustomEditor&)> run, const char* shortcut = "") {
    return Cmd(
        id, menu, caption,
        [&bench, run] {
            if (!bench.CheckActiveEditor()) return;
            if (TUiCustomEditor* e = Active(bench)) run(*e);
        },
        shortcut);
}

TBoundDialog* gShownSearchDialog = nullptr;

// The find and replace dialogs: modeless, beside the program they search,
// made when first shown and kept (with what was typed) until the main
// window's commands go.
class TSearchDialogs {
public:
    TSearchDialogs(TWorkbench& bench, TSearchState& s) : bench_(bench), s_(s) {}
    ~TSearchDialogs() {
        if (gShownSearchDialog == find_.get() || gShownSearchDialog == replace_.get()) gShownSearchDialog = nullptr;
    }

    void ShowFind() {
        if (!find_) MakeFind();
        down_ = !s_.Up;
        Show(*find_);
    }
    void ShowReplace() {
        if (!replace_) MakeReplace();
        Show(*replace_);
    }

private:
    static void Show(TBoundDialog& d) {
        d.Load();
        d.Show(150, 150);
        gShownSearchDialog = &d;
    }
    void Fields(TBoundDialog& d, int page, bool replace) {
        d.AddText(page, "Fi&nd what:", &s_.FindText);
        if (replace) d.AddText(page, "Re&place with:", &s_.ReplaceText);
        d.AddCheck(page, "Match &whole word only", &s_.WholeWord);
        d.AddCheck(page, "Match &case", &s_.MatchCase);
        d.HideStandardButtons();
    }
    void MakeFind() {
        find_ = std::make_unique<TBoundDialog>("Find");
        TBoundDialog& d = *find_;
        int page = d.AddPage("Find");
        Fields(d, page, false);
        int dir = d.AddGroup(page, "Direction");
        d.AddRadio(dir, "&Up", &s_.Up);
        d.AddRadio(dir, "&Down", &down_);
        // The find dialog closes itself once it has searched; Enter searches.
        d.SetDefaultButton(d.AddBottomButton("&Find Next", [this, &d] {
            d.Store();
            d.Close(platform::mrCancel);
            s_.Options = FindOptions(s_, true);
            if (TUiCustomEditor* e = Active(bench_)) Search(*e, s_.FindText, s_.Options);
        }));
        d.AddBottomButton("Cancel", [&d] { d.Close(platform::mrCancel); });
    }
    void MakeReplace() {
        replace_ = std::make_unique<TBoundDialog>("Replace");
        TBoundDialog& d = *replace_;
        int page = d.AddPage("Replace");
        Fields(d, page, true);
        // The replace dialog stays open; its options have no direction.
        d.SetDefaultButton(d.AddBottomButton("&Find Next", [this, &d] {
            d.Store();
            s_.Options = FindOptions(s_, false);
            if (TUiCustomEditor* e = Active(bench_)) Search(*e, s_.FindText, s_.Options);
        }));
        auto replace = [this, &d](uint8_t how) {
            d.Store();
            s_.Options = static_cast<uint8_t>(FindOptions(s_, false) | how);
            TUiCustomEditor* e = Active(bench_);
            if (e && e->Replace(s_.FindText.c_str(), s_.ReplaceText.c_str(), s_.Options) == -1) NotFound(s_.FindText);
        };
        d.AddBottomButton("&Replace", [replace] { replace(frReplace); });
        d.AddBottomButton("Replace &All", [replace] { replace(frReplaceAll); });
        d.AddBottomButton("Close", [&d] { d.Close(platform::mrCancel); });
    }

    TWorkbench& bench_;
    TSearchState& s_;
    bool down_ = true;
    std::unique_ptr<TBoundDialog> find_, replace_;
};

bool ShowFindLinesDialog(TFindLinesOptions& o) {
    TFindLinesOptions w = o;
    bool ops[3] = {w.Op == TFindLineOp::Delete, w.Op == TFindLineOp::AddBefore, w.Op == TFindLineOp::AddAfter};
    TBoundDialog d("Find and Add/Or Delete Line");
    int page = d.AddPage("Find");
    d.AddText(page, "Find:", &w.Find);
    int group = d.AddGroup(page, "After Finding");
    d.AddRadio(group, "Delete the Line", &ops[0]);
    d.AddRadio(group, "Add Line Before", &ops[1]);
    d.AddRadio(group, "Add Line After", &ops[2]);
    int add = d.AddText(page, "Add:", &w.Add);
    d.AddCheck(page, "Ignore Case", &w.IgnoreCase);
    auto states = [&] { d.SetControlEnabled(add, !ops[0]); };
    d.OnEdited = [&] {
        d.Store();
        states();
    };
    d.AddBottomButton("&Help", [] { ShowHelpTopic("FindandAdd"); });
    d.Load();
    states();
    if (d.Exec() != platform::mrOk) return false;
    w.Op = ops[2] ? TFindLineOp::AddAfter : ops[1] ? TFindLineOp::AddBefore : TFindLineOp::Delete;
    o = w;
    return true;
}

bool ShowCommentDialog(const std::string& fileName, std::string& out) {
    const TSetupControls& c = ZVXSetupDlg().Controls();
    std::string start = c.CmtStart, comment, end = c.CmtEnd;
    TBoundDialog d("Insert a Comment");
    int page = d.AddPage("Comment");
    d.AddText(page, "Comment Start :", &start);
    int text = d.AddText(page, "Comment:", &comment);
    d.AddText(page, "Comment End :", &end);
    auto append = [&d, text](const std::string& piece) { d.SetControlText(text, d.ControlText(text) + piece); };
    d.AddButton(page, "Insert Current Date && Time", [append] { append(DateTimeText()); });
    d.AddButton(page, "Insert Current File Name", [append, fileName] { append(fileName); });
    d.AddBottomButton("&Help", [] { ShowHelpContext(103); });
    d.Load();
    if (d.Exec() != platform::mrOk) return false;
    out = CommentText(start, comment, end);
    return true;
}

bool ShowExpressionDialog(std::string& out) {
    static std::string expression;
    TBoundDialog d("Insert an Expression");
    int page = d.AddPage("Expression");
    int id = d.AddText(page, "Expression", &expression);
    d.SetControlExit(id, [&d, id] { EvaluateEditField(d, id); });
    for (const char* example : {"2+23/64-.002  ;  Simple Expression", "Sin(23DR)       ;  Sine of 23 Degrees",
                                "2*Cos(pi)         ;  2 times the Cosine  of PI",
                                "%30                ;  Inch value of 30 Millimeters"}) {
        int b = d.AddButton(page, example, [] {});
        d.SetControlEnabled(b, false);
    }
    d.AddBottomButton("&Help", [] { ShowHelpContext(101); });
    d.Load();
    if (d.Exec() != platform::mrOk) return false;
    if (!ExpressionText(expression, out)) {
        ShowEditFieldError(EvaluateEditFieldText(expression));
        return false;
    }
    return true;
}

// The chosen character, large, in the table's font (a blank for a control character).
class TCharPreview : public platform::TWinControl {
public:
    explicit TCharPreview(platform::TComponent* owner) : platform::TWinControl(owner) { SetBounds(0, 0, 120, 40); }
    void Set(const std::string& text, const platform::TFont& font) {
        text_ = text;
        font_ = font;
        Invalidate();
    }
    void WndProc(platform::Msg& m) override {
        if (m.id != platform::WM_PAINT) {
            platform::TWinControl::WndProc(m);
            return;
        }
        platform::TCanvas& c = PaintCanvas();
        c.FillRect(platform::TRect{0, 0, ClientWidth(), ClientHeight()}, platform::clWhite);
        c.SetFont(font_);
        c.Brush().Style = platform::TBrushStyle::bsClear;
        c.TextOut(40, 1, text_);
    }

private:
    std::string text_;
    platform::TFont font_;
};

bool ShowSpecialCharacterDialog(std::string& out) {
    // The character table: row r, column c stands for the code 32 + 32 r + c
    // (32 to 255); the control characters have a list of their own.
    constexpr int kRows = 7, kColumns = 32;
    std::vector<std::string> controls = {"(none)"};
    for (char c = 'A'; c <= 'Z'; ++c) controls.push_back(std::string("Ctrl - ") + c);
    controls.push_back("<Escape>");
    int control = 0;
    TBoundDialog d("Insert Special Character");
    int page = d.AddPage("Character");
    // Each cell shows its character code as a one-byte character value.
    platform::TComponent* owner = d.ControlOwner();
    if (!FindController(owner)) new TUiController(owner);
    auto* chrTab = new TUiTable(owner);
    TUiTable& table = *chrTab;
    table.SetName("ChrTab");
    auto* chr = new TUiTCSimpleField(owner);
    chr->SetDataType(TSimpleDataType::sftChar);
    chr->SetAccess(otxReadOnly);
    table.SetColCount(kColumns);
    table.SetLockedRows(0);
    table.SetLockedCols(0);
    table.SetRowLimit(kRows);
    table.SetOptions(table.Options().Include(otoNoSelection).Include(otoNoRowResizing).Include(otoNoColResizing));
    std::vector<uint8_t> codes(kRows * kColumns);
    for (size_t k = 0; k < codes.size(); ++k) codes[k] = static_cast<uint8_t>(32 + k);
    for (int c = 0; c < kColumns; ++c) table.Columns().Column(c)->SetDefaultCell(chr);
    table.OnGetCellData = [&codes](platform::TComponent*, int r, int c, TUiCellDataPurpose, TUiCellData& data) {
        if (r >= 0 && r < kRows && c >= 0 && c < kColumns) data = {&codes[size_t(r * kColumns + c)], 1};
    };
    // The handlers see this function's locals: they go before the locals do.
    struct Detach {
        TUiTable* t;
        ~Detach() {
            t->OnGetCellData = nullptr;
            t->OnActiveCellChanged = nullptr;
        }
    } detach{chrTab};
    for (int c = 0; c < kColumns; ++c) table.Columns().Column(c)->SetWidth(20);
    platform::TFont font = table.Font();
    font.SetSize(10);
    table.SetFont(font);
    d.AddCustom(page, "", &table, nullptr, nullptr, true);
    table.SetActiveCell(1, 1);  // 'A'
    int selected = 32 + 32 * table.ActiveRow() + table.ActiveCol();
    auto* preview = new TCharPreview(d.ControlOwner());
    preview->SetName("prev");
    d.AddCustom(page, "", preview, nullptr, nullptr);
    int stat = d.AddLabel(page, "Chr = " + std::to_string(selected));
    int ctrl = d.AddCombo(page, "Control Character : ", controls, &control);
    auto show = [&] {
        d.SetControlCaption(stat, "Chr = " + std::to_string(selected));
        preview->Set(selected >= 32 ? SpecialCharacterText(selected) : " ", table.Font());
    };
    show();
    table.OnActiveCellChanged = [&](platform::TComponent*, int r, int c) {
        // Moving to a cell returns the control list to "(none)".
        selected = 32 + 32 * r + c;
        control = 0;
        d.SetComboItems(ctrl, controls, 0);
        show();
    };
    d.OnEdited = [&] {
        int before = control;
        d.Store();
        if (control == before) return;
        selected = control;  // "(none)" is 0: nothing to insert
        show();
    };
    d.AddBottomButton("&Help", [] { ShowHelpContext(102); });
    d.Load();
    if (d.Exec() != platform::mrOk) return false;
    out = SpecialCharacterText(selected);
    return !out.empty();
}

// The NC-code macro library of the current machine.
bool ShowMacroDialog(std::string& out) {
    TMacroLibrary lib(MachinesIniPath, CurrentMachine);
    std::vector<std::string> names = lib.Names();
    int index = -1;
    std::string current, contents, shownContents;
    bool modified = false;
    TBoundDialog d("NC-Code Macros");
    int page = d.AddPage("Macros");
    int machine = d.AddButton(page, "Current Machine: " + CurrentMachine, [] {});
    d.SetControlEnabled(machine, false);
    int list = d.AddCombo(page, "Defined Macros", names, &index);
    int memo = d.AddMemo(page, "Contents", &contents);
    auto lines = [](const std::string& text) {
        std::vector<std::string> v;
        size_t start = 0;
        while (start <= text.size()) {
            size_t e = text.find("\r\n", start);
            if (e == std::string::npos) {
                if (start < text.size()) v.push_back(text.substr(start));
                break;
            }
            v.push_back(text.substr(start, e - start));
            start = e + 2;
        }
        return v;
    };
    auto join = [](const std::vector<std::string>& v) {
        std::string t;
        for (size_t k = 0; k < v.size(); ++k) t += (k ? "\r\n" : "") + v[k];
        return t;
    };
    auto save = [&] {
        if (current.empty()) return;
        if (!lib.Save(current, lines(contents)))
            MessageDlg("All 100 macro places of this machine are taken: delete a macro first", MsgDlgType::mtError,
                       platform::mbOK);
        modified = false;
    };
    auto show = [&] {
        contents = index >= 0 && index < static_cast<int>(names.size()) ? join(lib.Lines(names[index])) : "";
        current = index >= 0 && index < static_cast<int>(names.size()) ? names[index] : "";
        shownContents = contents;
        d.SetControlText(memo, contents);
        modified = false;
    };
    d.OnEdited = [&] {
        int before = index;
        d.Store();
        if (index == before) return;
        // Another macro chosen: the one shown is saved first when it changed.
        if (!current.empty() && (modified || contents != shownContents)) save();
        show();
    };
    d.AddButton(page, "A&dd", [&] {
        std::string name = "New Macro";
        if (!platform::InputQuery("Enter a New Macro Name", "NC-code macros", name) || name.empty()) return;
        d.Store();
        if (modified) save();
        names.push_back(name);
        index = static_cast<int>(names.size()) - 1;
        d.SetComboItems(list, names, index);
        current = name;
        contents.clear();
        shownContents.clear();
        d.SetControlText(memo, "");
        modified = true;
    });
    d.AddButton(page, "&Edit Name", [&] {
        if (current.empty()) return;
        std::string name = current;
        if (!platform::InputQuery("New Macro Description", "NC-Code Macros", name) || name.empty() || name == current)
            return;
        d.Store();
        lib.Rename(current, name, lines(contents));
        names[static_cast<size_t>(index)] = name;
        current = name;
        d.SetComboItems(list, names, index);
        modified = false;
    });
    d.AddButton(page, "&Delete", [&] {
        if (current.empty()) return;
        if (MessageDlg("Delete Current Macro ?", MsgDlgType::mtConfirmation, platform::mbYesNo) != platform::mrYes)
            return;
        lib.Delete(current);
        names.erase(names.begin() + index);
        index = -1;
        d.SetComboItems(list, names, -1);
        current.clear();
        contents.clear();
        shownContents.clear();
        d.SetControlText(memo, "");
        modified = false;
    });
    d.AddButton(page, "&Save", [&] {
        d.Store();
        save();
        shownContents = contents;
    });
    d.AddBottomButton("Help", [] { ShowHelpContext(100); });
    d.Load();
    if (d.Exec() != platform::mrOk || current.empty()) return false;
    if (modified || contents != shownContents) save();
    return ExpandMacro(
        lines(contents),
        [](const std::string& prompt, std::string& value) { return platform::InputQuery("NC-Code Macro", prompt, value); },
        out);
}

}  // namespace

void RegisterEditSearchInsertCommands(TCommandRegistry& r, TWorkbench& bench) {
    TSearchState& s = SearchState();
    auto hasText = [&bench] { return Active(bench) && Active(bench)->TextLength() > 0; };

    auto dialogs = std::make_shared<TSearchDialogs>(bench, s);
    TCommand c = Cmd("search.find", "&Search", "&Find...", [dialogs] { dialogs->ShowFind(); }, "Ctrl+F");
    c.Enabled = hasText;
    r.Register(c);
    c = Cmd("search.replace", "&Search", "&Replace...", [dialogs] { dialogs->ShowReplace(); }, "Ctrl+R");
    c.Enabled = hasText;
    r.Register(c);
    c = Cmd(
        "search.find_next", "&Search", "Find &next",
        [&bench, &s] {
            TUiCustomEditor* e = Active(bench);
            if (!e || s.FindText.empty()) return;
            s.Options = static_cast<uint8_t>(s.Options & ~(frReplace | frReplaceAll));
            Search(*e, s.FindText, s.Options);
        },
        "F3");
    c.Enabled = [hasText, &s] { return hasText() && !s.FindText.empty(); };
    r.Register(c);
    c = EditorCmd(bench, "search.find_line", "&Search", "Find and Add/Or Delete Line", [](TUiCustomEditor& e) {
        static TFindLinesOptions o;
        if (!ShowFindLinesDialog(o)) return;
        FindAndEditLines(e, &ProcessDlg(), o);
    });
    c.Enabled = hasText;
    r.Register(c);
    struct NcSearch {
        const char* id;
        const char* caption;
        const char* status;
        const char* shortcut;
        const char* hint;
    };
    for (const NcSearch& n : {NcSearch{"search.find_next_t", "Find Next -&T-", "T", "Ctrl+T", "Find Next Tool"},
                              NcSearch{"search.find_next_s", "Find Next -&S-", "S", "", "Find Next Speed"},
                              NcSearch{"search.find_next_f", "Fin&d Next -F-", "F", "Ctrl+N", "Find Next Feed"},
                              NcSearch{"search.find_next_comment", "Find Next &Comment", "C", "Ctrl+M", "Find Next Comment"}}) {
        std::string fixed = n.status;
        bool comment = fixed == "C";
        c = EditorCmd(
            bench, n.id, "&Search", n.caption,
            [&s, fixed, comment](TUiCustomEditor& e) {
                s.FindText = comment ? ZVXSetupDlg().Controls().CmtStart : fixed;
                s.Options = 0;
                Search(e, s.FindText, 0);
            },
            n.shortcut);
        c.Enabled = hasText;
        c.Buttons = {{TCommandBar::StatusBar, "", n.status, n.hint}};
        r.Register(c);
    }
    c = EditorCmd(bench, "window.read_only", "&Window", "Toggle Read Only",
                  [](TUiCustomEditor& e) { e.SetReadOnly(!e.ReadOnly()); }, "F12");
    r.Register(c);

    // ---- Insert
    c = EditorCmd(bench, "insert.comment", "&Insert", "&Comment", [&bench](TUiCustomEditor& e) {
        std::string text;
        if (ShowCommentDialog(bench.ActiveFileName(), text)) InsertAtCaret(e, text);
    });
    r.Register(c);
    c = Cmd("insert.expression", "&Insert", "&Expression", [&bench] {
        std::string text;
        if (!ShowExpressionDialog(text)) return;
        if (TUiCustomEditor* e = Active(bench)) InsertAtCaret(*e, text);
    });
    r.Register(c);
    c = EditorCmd(
        bench, "insert.macro", "&Insert", "&NC-Code macro",
        [](TUiCustomEditor& e) {
            std::string text;
            if (ShowMacroDialog(text)) InsertAtCaret(e, text);
        },
        "Ctrl+I");
    r.Register(c);
    c = EditorCmd(bench, "insert.special_char", "&Insert", "&Special Character", [](TUiCustomEditor& e) {
        std::string text;
        if (ShowSpecialCharacterDialog(text)) InsertAtCaret(e, text);
    });
    r.Register(c);
    c = EditorCmd(bench, "insert.date_time", "&Insert", "Date/Time", [](TUiCustomEditor& e) {
        int a = MessageDlg("Insert as a Comment", MsgDlgType::mtConfirmation, platform::mbYesNoCancel);
        if (a == platform::mrCancel) return;
        const TSetupControls& sc = ZVXSetupDlg().Controls();
        InsertAtCaret(e, a == platform::mrYes ? sc.CmtStart + DateTimeText() + sc.CmtEnd : DateTimeText());
    });
    c.Visible = false;  // a button of the tool page only
    r.Register(c);
}

TBoundDialog* ShownSearchDialogForTesting() { return gShownSearchDialog; }

void RegisterWorkOffsetsCommand(TCommandRegistry& r, TWorkbench& bench, std::function<std::string()> blocks) {
    r.Register(EditorCmd(bench, "insert.work_offsets", "&Insert", "Work Offsets",
                         [blocks](TUiCustomEditor& e) { InsertAtCaret(e, blocks()); }));
}

}  // namespace nv

#include "app/properties_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "controls/misc/bound_dialog.h"
#include "controls/table/color_combo_box.h"
#include "machine/core/setup_test_port.h"
#include "machine/numeric_edit.h"
#include "platform/base/message_box.h"
#include "platform/base/number_format.h"
#include "platform/gui/check_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/print_job.h"
#include "shell/core/html_help.h"
#include "shell/core/main_settings.h"
#include "shell/core/shared_vars.h"
#include "shell/maths/wmathlib.h"

namespace nv {

using namespace platform;

namespace {

// A colour box's variable and the colour it was shown with: a colour that
// is none of the sixteen (a value the settings file held) stays as it was
// unless another is chosen.
struct TColourBox {
    int* Variable = nullptr;
    int Shown = 0;
    bool Chosen = false;
    TUiColorComboBox* Box = nullptr;
    void Show() {
        Shown = *Variable;
        Box->SetSelectedColor(static_cast<TColor>(Shown));
        Chosen = int(Box->SelectedColor()) == Shown;
    }
    void Keep() const { *Variable = Chosen ? int(Box->SelectedColor()) : Shown; }
};

std::string Real5(double v) {
    std::string s;
    FormatReal(false, s, v);
    return s;
}

std::string WithDelimiter(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// A number box's value; text that holds no number reads as 0.
double ReadNumber(const std::string& text) {
    double v = 0;
    if (!TryEvaluateText(text, v, false)) v = 0;
    return v;
}

// Seconds shown; a negative entry is a count of ticks.
int DelayTicks(const std::string& text) {
    int v = 0;
    if (!TryStrToInt(text, v)) v = int(std::lround(ReadNumber(text)));
    return DelayFromSettings(v);
}

std::string PrinterCaption(const std::string& name) { return name.empty() ? std::string("None Selected") : name; }

// The system's printers as far as they are known: lpstat answers on a
// worker while the dialogs go on. The state is shared with the answer, which
// may come after the dialogs have gone.
struct TPrinterList {
    bool Answered = false;
    std::vector<std::string> Names;
    std::function<void()> Changed;  // the open set-up refills its list
};

// The set-up's list: the default first, then the spooler's printers; until
// the spooler has answered (or when it lists none) the stored printer stands
// in for them, so that OK keeps it.
std::vector<std::string> PrinterChoices(const TPrinterList& list, const std::string& stored) {
    std::vector<std::string> names{"(Default Printer)"};
    if (list.Answered && !list.Names.empty()) names.insert(names.end(), list.Names.begin(), list.Names.end());
    else if (!stored.empty()) names.push_back(stored);
    return names;
}

int IndexOf(const std::vector<std::string>& names, const std::string& printer) {
    // A name the list does not hold selects the default (the first entry).
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == printer) return int(i);
    return 0;
}

// The printer set-up: a printer of the list and the orientation. With a
// printer list, the names follow it when its answer comes while the set-up
// is shown.
bool PrinterSetup(const std::string& title, std::vector<std::string> names, std::string& printer, uint16_t& orient,
                  const std::shared_ptr<TPrinterList>& list = nullptr) {
    TBoundDialog d(title);
    const int page = d.AddPage("Printer");
    int index = IndexOf(names, printer);
    bool portrait = orient != 1, landscape = orient == 1;
    const int idName = d.AddCombo(page, "Name", names, &index);
    const int group = d.AddGroup(page, "Orientation");
    d.AddRadio(group, "Portrait", &portrait);
    d.AddRadio(group, "Landscape", &landscape);
    d.Load();
    if (list) {
        list->Changed = [&] {
            // The printer shown stays chosen when the spooler lists it.
            const std::string chosen = d.ControlText(idName);
            names = PrinterChoices(*list, printer);
            d.SetComboItems(idName, names, IndexOf(names, chosen));
        };
    }
    // Whatever ends the set-up, a later answer no longer reaches it.
    struct Detach {
        TPrinterList* list;
        ~Detach() {
            if (list) list->Changed = nullptr;
        }
    } detach{list.get()};
    if (d.Exec() != mrOk) return false;
    orient = landscape ? 1 : 0;
    printer = index > 0 && index < int(names.size()) ? names[size_t(index)] : std::string();
    return true;
}

void ToFontChoice(const TFontSettings& f, TFontChoice& c) {
    c.Name = f.Name;
    c.Size = f.Size;
    c.Bold = f.Bold;
    c.Italic = f.Italic;
}
void FromFontChoice(const TFontChoice& c, TFontSettings& f) {
    f.Name = c.Name;
    f.Size = c.Size;
    f.Bold = c.Bold;
    f.Italic = c.Italic;
}

}  // namespace

TFolderDefaults NewFolderDefaults() {
    return {BaseFolder + "Assets/", BaseFolder + "Common/", BaseFolder + "Common/", BaseFolder + "NC-Code/"};
}
TFolderDefaults OldFolderDefaults() {
    return {BaseFolder + "Assets/", BaseFolder + "Common/", BaseFolder, BaseFolder + "KOVAD/TAPES/"};
}
TFolderDefaults RqFolderDefaults() {
    return {BaseFolder + "Assets/", BaseFolder + "Common/", BaseFolder, BaseFolder + "RQ/TAPES/"};
}

int ShowPropertiesDialog(const TPropertiesHost& host) {
    // The controls' values, filled from the shared variables.
    struct {
        bool autoIndent, backup, wordWrap, wrapWindow, wrapColumn, security;
        bool tabs[3];
        std::string marginL, marginT, marginB, tabSize, wrapCol;
        bool syntax, wordstar = false, forceCaps, newWin, oldBar, newBar, menus, highTool;
        std::string comment, dtr, comOpen;
        int inBuf, outBuf;
        bool alert, rtsLow, portLog;
        bool pretty, color, headers;
        int lineWidth;
        std::string common, assets, machines, tapes;
        bool black, white;
        std::string pick, tol;
    } w{};
    w.autoIndent = EdAutoIndent, w.backup = EdBackup, w.wordWrap = EdWordWrap, w.wrapWindow = EdWrapToWindow;
    w.wrapColumn = EdWrapToColumn, w.security = UseSecurity;
    for (int i = 0; i < 3; ++i) w.tabs[i] = EdTabType == i;
    w.marginL = Real5(PrintMarginLeft), w.marginT = Real5(PrintMarginTop), w.marginB = Real5(PrintMarginBottom);
    w.tabSize = std::to_string(EdTabSize), w.wrapCol = std::to_string(EdWrapColumn);
    w.syntax = ShowSyntax, w.forceCaps = ForceCaps, w.newWin = StartNewWindow, w.oldBar = BoldToolbar;
    w.newBar = NewToolbar, w.menus = BoldMenu, w.highTool = HighlightTools;
    // Seconds; a delay that is no whole number of seconds shows as its
    // negative count of ticks, so that OK gives it back unchanged.
    w.comment = LineCommentChar, w.dtr = std::to_string(DelayToSettings(DtrDelay));
    w.comOpen = std::to_string(DelayToSettings(ComOpenDelay));
    w.inBuf = std::clamp(ComInSize, 1024, 4096), w.outBuf = std::clamp(ComOutSize, 1024, 4096);
    w.alert = DncAlert, w.rtsLow = RtsLowForWrite, w.portLog = ComPortLog;
    w.pretty = PPrint, w.color = CPrint, w.headers = HPrint, w.lineWidth = std::clamp<int>(PrintLineWidth, 1, 25);
    w.common = CommonFolder, w.assets = AssetsFolder, w.machines = MachinesFolder, w.tapes = DefaultTapeFolder;
    w.black = GBlackBack, w.white = !GBlackBack;
    w.pick = Real5(PickZone), w.tol = Real5(DrawTol);
    TColourBox colours[7] = {{&EdColor}, {&HColor}, {&AColor}, {&NaColor}, {&CColor}, {&GColor}, {&TpColor}};

    TBoundDialog d(std::string(EditionName) + " 2020 Properties");
    auto colourBox = [&](int page, const char* caption, TColourBox& c) {
        c.Box = new TUiColorComboBox(d.ControlOwner(), nullptr);
        c.Box->SetBounds(0, 0, 111, 22);
        // Ordinary owner-drawn boxes: no hot tracking, no edge lines, no label.
        c.Box->SetHotTrack(false);
        c.Box->SetHotTrackBorder(true);
        for (TUiBorder* b : {&c.Box->Borders().LeftBorder(), &c.Box->Borders().RightBorder(),
                             &c.Box->Borders().TopBorder(), &c.Box->Borders().BottomBorder()})
            b->SetPenWidth(2);
        c.Box->SetHotTrackColors(TUiHTColors{clBtnHighlight, clBtnShadow});
        c.Box->LabelInfo().SetVisible(false);
        c.Box->OnSelectionChange = [&c] { c.Chosen = true; };
        return d.AddCustom(page, caption, c.Box, [&c] { c.Show(); }, nullptr);
    };
    // A check box with a handler after the dialog's own.
    auto onClick = [&](int id, std::function<void()> fn) {
        auto* box = static_cast<TCheckBox*>(d.Control(id));
        auto before = box->OnClick;
        box->OnClick = [before, fn] {
            if (before) before();
            fn();
        };
    };
    auto checkOf = [&](int id) { return static_cast<TCheckBox*>(d.Control(id)); };

    // ---- General
    const int general = d.AddPage("General");
    d.AddCheck(general, "Auto Indentation", &w.autoIndent);
    d.AddCheck(general, "Create Backup File", &w.backup);
    const int margins = d.AddGroup(general, "Printer Margins in Inches");
    const int idMargins[3] = {d.AddText(margins, "Left", &w.marginL), d.AddText(margins, "Top", &w.marginT),
                              d.AddText(margins, "Bottom", &w.marginB)};
    const int tabType = d.AddGroup(general, "Tab Type");
    d.AddRadio(tabType, "Fixed Tabs", &w.tabs[0]);
    d.AddRadio(tabType, "Real Tabs", &w.tabs[1]);
    d.AddRadio(tabType, "Smart Tabs", &w.tabs[2]);
    d.AddText(general, "Tab Size", &w.tabSize);
    const int idWrap = d.AddCheck(general, "Wordwrap", &w.wordWrap);
    const int idWrapWindow = d.AddCheck(general, "Wrap to Window", &w.wrapWindow);
    const int idWrapColumn = d.AddCheck(general, "Wrap to Column", &w.wrapColumn);
    const int idWrapCol = d.AddText(general, "Wrap Column", &w.wrapCol);
    d.AddCheck(general, "Enable Password Security", &w.security);

    // ---- Editor
    const int editor = d.AddPage("Editor");
    colourBox(editor, "Editor Background Color", colours[0]);
    colourBox(editor, "Editor Text Select Color", colours[1]);
    const int idSyntax = d.AddCheck(editor, "Syntax Highlighting", &w.syntax);
    const int syntaxGroup = d.AddGroup(editor, "Syntax Highlight Colors");
    const int idSyntaxColours[3] = {colourBox(syntaxGroup, "Alpha", colours[2]),
                                    colourBox(syntaxGroup, "Non-Alpha", colours[3]),
                                    colourBox(syntaxGroup, "Comments", colours[4])};
    const int idSample = d.AddLabel(editor, "N1 G00 X2.5 Y3.2");
    auto sampleText = [] {
        return "N1 G00 X2.5 Y3.2   (" + (EditorFont.Name.empty() ? std::string("default") : EditorFont.Name) + ", " +
               std::to_string(EditorFont.Size) + ")";
    };
    d.SetControlCaption(idSample, sampleText());
    d.AddButton(editor, "Editor Font", [&] {
        TFontChoice f;
        ToFontChoice(EditorFont, f);
        if (!ChooseFontDialog("Editor Font", true, f)) return;
        FromFontChoice(f, EditorFont);
        d.SetControlCaption(idSample, sampleText());
        if (host.EditorFontChanged) host.EditorFontChanged();
    });
    // Never loaded: the key commands are not offered.
    const int idWordstar = d.AddCheck(editor, "Wordstar Commands", &w.wordstar);
    d.SetControlVisible(idWordstar, false);
    d.AddCheck(editor, "Force Caps Lock", &w.forceCaps);
    d.AddCheck(editor, "New Edit Window on Startup", &w.newWin);
    d.AddCheck(editor, "Old Toobar", &w.oldBar);
    d.AddCheck(editor, "New Toolbar", &w.newBar);
    d.AddCheck(editor, "Show Menus", &w.menus);
    d.AddCheck(editor, "Tool Highlighting", &w.highTool);

    // ---- DNC
    const int dnc = d.AddPage("DNC");
    d.AddText(dnc, "Strip Comment Start ", &w.comment);
    d.AddSpin(dnc, "Receive Buffer Size", 1024, 4096, &w.inBuf);
    d.AddSpin(dnc, "Send Buffer Size ", 1024, 4096, &w.outBuf);
    d.AddText(dnc, "DTR Delay (DNC-8 HUB)", &w.dtr);
    d.AddText(dnc, "Com Port Open Delay", &w.comOpen);
    d.AddCheck(dnc, "Alert After File Send/Receive", &w.alert);
    d.AddCheck(dnc, "Force RTS Low for Disk Writes", &w.rtsLow);
    d.AddCheck(dnc, "Comport Logging", &w.portLog);

    // ---- Printers
    const int printers = d.AddPage("Printers");
    const int idSysLabel = d.AddLabel(printers, PrinterCaption(PrinterSys));
    // The spooler is asked at once, so that the list is mostly in by the
    // time the set-up is opened; the dialog goes on while lpstat runs.
    auto printerList = std::make_shared<TPrinterList>();
    if (host.Spooler) {
        host.Spooler->ListPrinters([printerList](const std::vector<std::string>& names) {
            printerList->Answered = true;
            printerList->Names = names;
            if (printerList->Changed) printerList->Changed();
        });
    }
    d.AddButton(printers, "Default Printer Setup", [&] {
        PrinterSetup("Default Printer Setup", PrinterChoices(*printerList, PrinterSys), PrinterSys, PrintSysOrient,
                     printerList);
        d.SetControlCaption(idSysLabel, PrinterCaption(PrinterSys));
    });
    const int idPdfLabel = d.AddLabel(printers, PrinterCaption(PrinterPdf));
    d.AddButton(printers, "PDF File Printer Setup", [&] {
        // The PDF printer writes a file of the user's choice.
        PrinterSetup("PDF File Printer Setup", {"(Default Printer)", "PDF File"}, PrinterPdf, PrintPdfOrient);
        d.SetControlCaption(idPdfLabel, PrinterCaption(PrinterPdf));
    });
    const int idPretty = d.AddCheck(printers, "Pretty Printing", &w.pretty);
    const int idColor = d.AddCheck(printers, "Print In Color", &w.color);
    const int idHeaders = d.AddCheck(printers, "Print Page Headers", &w.headers);
    d.AddButton(printers, "Printer Font", [] {
        TFontChoice f;
        ToFontChoice(PrintFont, f);
        if (ChooseFontDialog("Printer Font", false, f)) FromFontChoice(f, PrintFont);
    });
    d.AddSpin(printers, "Printer Line Width :", 1, 25, &w.lineWidth);

    // ---- Folders
    const int folders = d.AddPage("Folders");
    struct FolderRow {
        const char* caption;
        const char* title;
        std::string* field;
        int id = 0;
    };
    FolderRow rows[4] = {{"Folder For Common Files", "Default Folder for Common Files", &w.common},
                         {"Folder For Assets", "Default Folder to Load and Save Asset Files", &w.assets},
                         {"Folder For Post/Plotter Settings", "Default Folder for Post/Plotter Settings", &w.machines},
                         {"Default Folder for NC-Code Files", "Default Folder for NC-Code Files", &w.tapes}};
    for (FolderRow& r : rows) {
        r.id = d.AddText(folders, r.caption, r.field);
        const int id = r.id;
        const std::string title = r.title;
        d.AddButton(folders, "Browse...", [&d, id, title] {
            std::string folder = d.ControlText(id);
            // The folder browser shows its title as the caption.
            if (SelectFolderDialog(title, folder)) d.SetControlText(id, folder);
        });
    }
    auto fill = [&](const TFolderDefaults& f) {
        d.SetControlText(rows[0].id, f.Common);
        d.SetControlText(rows[1].id, f.Assets);
        d.SetControlText(rows[2].id, f.Machines);
        d.SetControlText(rows[3].id, f.Tapes);
    };
    d.AddButton(folders, "New Defaults", [&] { fill(NewFolderDefaults()); });
    d.AddButton(folders, "Old Defaults", [&] { fill(OldFolderDefaults()); });
    d.AddButton(folders, "RQ Defaults", [&] { fill(RqFolderDefaults()); });
    d.AddLabel(folders, "Folder for Temporary Files (For Reference only)");
    d.AddLabel(folders, TempFolder);

    // ---- Calculators
    const int calc = d.AddPage("Calculators");
    colourBox(calc, "Geometry Color", colours[5]);
    colourBox(calc, "Tool Path Color", colours[6]);
    const int back = d.AddGroup(calc, "Background Color");
    d.AddRadio(back, "Black", &w.black);
    d.AddRadio(back, "White", &w.white);
    const int idPick = d.AddText(calc, "Entity Pick Zone:", &w.pick);
    const int idTol = d.AddText(calc, "ARC Drawing Tolerance", &w.tol);

    // Expressions are allowed in the number boxes; leaving one shows its value.
    for (int id : {idMargins[0], idMargins[1], idMargins[2], idPick, idTol})
        d.SetControlExit(id, [&d, id] { EvaluateEditField(d, id); });

    // The enabling rule.
    auto enable = [&] {
        const bool syntax = checkOf(idSyntax)->Checked();
        d.SetGroupEnabled(syntaxGroup, syntax);
        for (int id : idSyntaxColours) d.SetControlEnabled(id, syntax);
        d.SetGroupCaption(syntaxGroup, syntax ? "Syntax Highlight Colors" : "Disabled");
        const bool wrap = checkOf(idWrap)->Checked();
        d.SetControlEnabled(idWrapWindow, wrap);
        d.SetControlEnabled(idWrapColumn, wrap);
        d.SetControlEnabled(idWrapCol, wrap && !checkOf(idWrapWindow)->Checked());
        d.SetControlEnabled(idColor, checkOf(idPretty)->Checked());
    };
    for (int id : {idSyntax, idWrap, idPretty, idColor, idHeaders}) onClick(id, enable);
    // Wrap to Window and Wrap to Column exclude each other.
    onClick(idWrapWindow, [&] {
        checkOf(idWrapColumn)->SetChecked(!checkOf(idWrapWindow)->Checked());
        enable();
    });
    onClick(idWrapColumn, [&] {
        checkOf(idWrapWindow)->SetChecked(!checkOf(idWrapColumn)->Checked());
        enable();
    });
    d.AddBottomButton("&Help", [] { ShowHelpContext(121); });

    d.OnOk = [&] {
        for (TColourBox& c : colours) c.Keep();
        GBlackBack = w.black;
        EdAutoIndent = w.autoIndent, EdBackup = w.backup, EdWordWrap = w.wordWrap, EdWrapToWindow = w.wrapWindow;
        EdWrapToColumn = w.wrapColumn, UseSecurity = w.security, ShowSyntax = w.syntax;
        EdWordStarKeys = w.wordstar;
        ForceCaps = w.forceCaps, StartNewWindow = w.newWin;
        DncAlert = w.alert, RtsLowForWrite = w.rtsLow, ComPortLog = w.portLog;
        PPrint = w.pretty, CPrint = w.color, HPrint = w.headers;
        PrintMarginLeft = ReadNumber(w.marginL);
        PrintMarginTop = ReadNumber(w.marginT);
        PrintMarginBottom = ReadNumber(w.marginB);
        PickZone = ReadNumber(w.pick);
        DrawTol = ReadNumber(w.tol);
        for (int i = 0; i < 3; ++i)
            if (w.tabs[i]) EdTabType = i;
        int v = 0;
        if (TryStrToInt(w.tabSize, v)) EdTabSize = v;
        if (TryStrToInt(w.wrapCol, v)) EdWrapColumn = v;
        LineCommentChar = w.comment;
        ComInSize = w.inBuf, ComOutSize = w.outBuf;
        EnsureFolder(w.common, "Default Common Folder", false);
        EnsureFolder(w.assets, "Default Assets Folder", false);
        EnsureFolder(w.machines, "Default Post/Plotter Settings Folder", false);
        EnsureFolder(w.tapes, "Default Folder for Tape Files", false);
        AssetsFolder = WithDelimiter(w.assets);
        CommonFolder = WithDelimiter(w.common);
        UseCommonFolderPortMap();  // the port map lives in the common folder
        MachinesFolder = WithDelimiter(w.machines);
        DefaultTapeFolder = WithDelimiter(w.tapes);
        BoldMenu = w.menus, NewToolbar = w.newBar, BoldToolbar = w.oldBar, HighlightTools = w.highTool;
        DtrDelay = DelayTicks(w.dtr);
        ComOpenDelay = DelayTicks(w.comOpen);
        PrintLineWidth = uint16_t(w.lineWidth);
        if (host.Saved) host.Saved();
        return true;
    };
    d.Load();
    enable();
    return d.Exec();
}

bool DefaultPrinterSetup(platform::TPrintSpooler* spooler) {
    auto list = std::make_shared<TPrinterList>();
    if (spooler) {
        spooler->ListPrinters([list](const std::vector<std::string>& names) {
            list->Answered = true;
            list->Names = names;
            if (list->Changed) list->Changed();
        });
    }
    return PrinterSetup("Default Printer Setup", PrinterChoices(*list, PrinterSys), PrinterSys, PrintSysOrient, list);
}

}  // namespace nv

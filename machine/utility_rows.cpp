#include "machine/utility_rows.h"

#include <utility>

#include "controls/table/text_grid.h"
#include "machine/numeric_edit.h"
#include "ncutil/core/reformat.h"
#include "shell/core/html_help.h"

namespace nv {

namespace {

void Help(TBoundDialog& d, unsigned context) {
    d.AddBottomButton("&Help", [context] { ShowHelpContext(context); });
}

// However the setup's dialog closes, its controls as left are what the
// machine keeps.
void ShowKept(TBoundDialog& d) {
    d.Load();
    d.Exec();
    d.Store();
}

}  // namespace

TArithmeticRows::TArithmeticRows(TBoundDialog& d, TNcUtilityOptions& options)
    : options_(options), ops_{options.AroPpr == 1, options.AroPpr == 2, options.AroPpr == 3, options.AroPpr == 4} {
    int page = d.AddPage("Arithmetic");
    d.AddText(page, "Registers To Adjust ", &options.ArithRegs);
    int amount = d.AddText(page, "Amount ", &options.Amount);
    d.SetControlExit(amount, [&d, amount] { EvaluateEditField(d, amount); });
    int group = d.AddGroup(page, "Operation");
    const char* captions[] = {"Add", "Subtract", "Multiply", "Divide"};
    for (int i = 0; i < 4; ++i) d.AddRadio(group, captions[i], &ops_[i]);
    Help(d, ArithmeticHelpContext);
}

int TArithmeticRows::Operation() const {
    for (int i = 0; i < 4; ++i)
        if (ops_[i]) return i + 1;
    return options_.AroPpr;
}

int AddResequenceRows(TBoundDialog& d, TNcUtilityOptions& o, std::vector<int>& numbering) {
    int page = d.AddPage("Sequence");
    numbering = {
        d.AddText(page, "Start Number", &o.snum),
        d.AddText(page, "Number Increment", &o.nincr),
        d.AddText(page, "Max number of Digits", &o.maxdig),
        d.AddText(page, "Sequence # Character(s) ", &o.Seqchrs),
        d.AddText(page, "Skip Lines Starting with:", &o.skpchrs),
        d.AddCheck(page, "Use Leading Zeros", &o.lzeros),
    };
    Help(d, ResequenceHelpContext);
    return page;
}

int AddLineBeginEndRows(TBoundDialog& d, TNcUtilityOptions& o) {
    int page = d.AddPage("Line");
    int begin = d.AddGroup(page, "Change Line Begining :");
    d.AddText(begin, "From:", &o.Bfrom);
    d.AddText(begin, "To:", &o.Bto);
    int end = d.AddGroup(page, "Change Line End:");
    d.AddText(end, "From:", &o.Efrom);
    d.AddText(end, "To:", &o.Eto);
    Help(d, LineBeginEndHelpContext);
    return page;
}

int AddMakeColumnsRows(TBoundDialog& d, TNcUtilityOptions& o) {
    int page = d.AddPage("Columns");
    d.AddText(page, "Alpha Order of Registers ", &o.Regorder);
    d.AddText(page, "Tab Width ", &o.tabw);
    Help(d, MakeColumnsHelpContext);
    return page;
}

int AddCleanupRows(TBoundDialog& d, TNcUtilityOptions& o) {
    int page = d.AddPage("Cleanup");
    // The boxes in the dialog's order, each with its option's number.
    const std::pair<const char*, int> boxes[] = {
        {"Fix EOL Characters", 7},
        {"Delete All Before First \"%\"", 1},
        {"Remove Control Characters", 2},
        {"Remove Comments", 3},
        {"Remove Blank Lines", 4},
        {"Strip all after Last M02,M30,M99", 5},
        {"Add \"%\" To End of File", 6},
        {"Strip TAB Characters", 8},
        {"Convert to Uppercase", 9},
    };
    for (const auto& [caption, key] : boxes) d.AddCheck(page, caption, &o.FcOpt[static_cast<size_t>(key)]);
    Help(d, CleanupHelpContext);
    return page;
}

TReformatRows::TReformatRows(TBoundDialog& d, TNcUtilityOptions& o, std::vector<std::string> machines)
    : options_(o), machines_(std::move(machines)) {
    page_ = d.AddPage("Reformat");
    for (size_t i = 0; i < machines_.size(); ++i)
        if (machines_[i] == o.ReformatTarget) target_ = static_cast<int>(i);
    d.AddCombo(page_, "New Machine ", machines_, &target_);
    d.AddText(page_, "Registers To Reformat", &o.ReformatRegs);
    d.AddCheck(page_, "Reformat Registers", &o.Cbrefreg);
    d.AddCheck(page_, "Change -G- Codes", &o.Cbgcode);
    d.AddCheck(page_, "Change Comment Start/End", &o.Cbcmt);
    d.AddCheck(page_, "Use Substition List", &o.Cbusesub);
    // The substitution list: 21 rows of an old and a new text, kept with
    // the machine, edited in a grid of its own page.
    int gridPage = d.AddPage("Substitution List");
    grid_ = std::make_unique<TTextGrid>(d.ControlOwner(),
                                        TTextGrid::TShape{1, true, 2, ReformatSubstitutionMaxLength});
    TUiTable& table = grid_->Table();
    table.SetName("SubGrid");
    table.Columns().Column(0)->SetWidth(32);
    table.Columns().Column(1)->SetWidth(75);
    table.Columns().Column(2)->SetWidth(75);
    grid_->SetHeading(0, 0, "#");
    grid_->SetHeading(0, 1, "Old");
    grid_->SetHeading(0, 2, "New");
    grid_->SetRowCount(ReformatSubstitutionRows);
    auto rows = [this](bool load) {
        for (int r = 0; r < ReformatSubstitutionRows; ++r) {
            std::string& oldText = options_.SubstOld[static_cast<size_t>(r + 1)];
            std::string& newText = options_.SubstNew[static_cast<size_t>(r + 1)];
            if (load) {
                grid_->SetText(r, 0, oldText);
                grid_->SetText(r, 1, newText);
            } else {
                oldText = grid_->Text(r, 0);
                newText = grid_->Text(r, 1);
            }
        }
    };
    d.AddCustom(gridPage, "", &table, [rows] { rows(true); }, [this, rows] {
        grid_->Table().StopEditing(true);  // a cell still being typed in counts
        rows(false);
    }, true);
    Help(d, ReformatHelpContext);
}

TReformatRows::~TReformatRows() = default;

void TReformatRows::States() { grid_->Table().SetEnabled(options_.Cbusesub); }

std::string TReformatRows::Target() const {
    if (target_ < 0 || target_ >= static_cast<int>(machines_.size())) return "";
    return machines_[static_cast<size_t>(target_)];
}

void ShowArithmeticOptions(TNcUtilityOptions& options) {
    TBoundDialog d(ArithmeticCaption);
    TArithmeticRows rows(d, options);
    ShowKept(d);
    options.AroPpr = rows.Operation();
}

void ShowResequenceOptions(TNcUtilityOptions& options) {
    TBoundDialog d(ResequenceCaption);
    std::vector<int> numbering;
    AddResequenceRows(d, options, numbering);
    ShowKept(d);
}

void ShowLineBeginEndOptions(TNcUtilityOptions& options) {
    TBoundDialog d(LineBeginEndCaption);
    AddLineBeginEndRows(d, options);
    ShowKept(d);
}

void ShowMakeColumnsOptions(TNcUtilityOptions& options) {
    TBoundDialog d(MakeColumnsCaption);
    AddMakeColumnsRows(d, options);
    ShowKept(d);
}

void ShowCleanupOptions(TNcUtilityOptions& options) {
    TBoundDialog d(CleanupCaption);
    AddCleanupRows(d, options);
    ShowKept(d);
}

void ShowReformatOptions(TNcUtilityOptions& options, const std::vector<std::string>& machines) {
    TBoundDialog d(ReformatCaption);
    TReformatRows rows(d, options, machines);
    d.OnEdited = [&] {
        d.Store();
        rows.States();
    };
    d.Load();
    rows.States();
    d.Exec();
    d.Store();
    options.ReformatTarget = rows.Target();
}

}  // namespace nv

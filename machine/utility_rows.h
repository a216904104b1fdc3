#pragma once
// The rows of the NC utilities' option dialogs that a machine keeps, shared
// by the utilities' own dialogs and the machine setup's NC-Commands page:
// each adds its page of the stored options (bound to a TNcUtilityOptions)
// and the dialog's help button. The utilities add the controls of one run
// after them.
#include <memory>
#include <string>
#include <vector>

#include "controls/misc/bound_dialog.h"
#include "machine/core/setup_store.h"

namespace nv {

class TTextGrid;

inline constexpr unsigned ArithmeticHelpContext = 105;
inline constexpr unsigned ResequenceHelpContext = 112;
inline constexpr unsigned ReformatHelpContext = 111;
inline constexpr unsigned MakeColumnsHelpContext = 110;
inline constexpr unsigned LineBeginEndHelpContext = 107;
inline constexpr unsigned CleanupHelpContext = 122;

inline constexpr const char* ArithmeticCaption = "Arithmetic";
inline constexpr const char* ResequenceCaption = "RE/UN-Sequence Block Numbers";
inline constexpr const char* ReformatCaption = "Reformat NC-Code";
inline constexpr const char* MakeColumnsCaption = "Make Columns";
inline constexpr const char* LineBeginEndCaption = "Change Line Begining/End";
inline constexpr const char* CleanupCaption = "File Cleanup";

// The arithmetic dialog's rows: the registers, the amount (an expression,
// evaluated when the box is left), the operation's radios.
class TArithmeticRows {
public:
    TArithmeticRows(TBoundDialog& d, TNcUtilityOptions& options);
    // The ticked operation, 1 add .. 4 divide (the options' own when none is).
    int Operation() const;

private:
    const TNcUtilityOptions& options_;
    bool ops_[4];
};

// The resequence dialog's numbering rows; their ids go to numbering (the
// rows that "Remove ALL Sequence Numbers" disables). Returns the page.
int AddResequenceRows(TBoundDialog& d, TNcUtilityOptions& options, std::vector<int>& numbering);
int AddLineBeginEndRows(TBoundDialog& d, TNcUtilityOptions& options);
int AddMakeColumnsRows(TBoundDialog& d, TNcUtilityOptions& options);
int AddCleanupRows(TBoundDialog& d, TNcUtilityOptions& options);

// The reformat dialog's rows: the target machine among machines (the one
// equal to the options' target preselected), the registers, the steps'
// check boxes and the substitution list on a page of its own, which is
// enabled while "Use Substition List" is ticked (States, after a Store).
class TReformatRows {
public:
    TReformatRows(TBoundDialog& d, TNcUtilityOptions& options, std::vector<std::string> machines);
    ~TReformatRows();
    TReformatRows(const TReformatRows&) = delete;
    TReformatRows& operator=(const TReformatRows&) = delete;
    int Page() const { return page_; }
    void States();
    // The chosen target, empty when none is.
    std::string Target() const;

private:
    TNcUtilityOptions& options_;
    std::vector<std::string> machines_;
    int page_ = -1;
    int target_ = -1;
    std::unique_ptr<TTextGrid> grid_;
};

// The setup's option dialogs: modal on the machine's options; however the
// dialog closes, the controls as the user left them are kept.
void ShowArithmeticOptions(TNcUtilityOptions& options);
void ShowResequenceOptions(TNcUtilityOptions& options);
void ShowLineBeginEndOptions(TNcUtilityOptions& options);
void ShowMakeColumnsOptions(TNcUtilityOptions& options);
void ShowCleanupOptions(TNcUtilityOptions& options);
void ShowReformatOptions(TNcUtilityOptions& options, const std::vector<std::string>& machines);

}  // namespace nv

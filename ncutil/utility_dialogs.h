#pragma once
// The option dialogs of the NC utilities. Each shows modally and answers
// true for OK. The options a machine keeps (resequence, reformat, arithmetic,
// columns, line begin/end, cleanup) are edited in the settings store's
// copy, which saving the machine writes; the others stay for the run.
#include <string>
#include <vector>

#include "machine/core/setup_store.h"
#include "machine/utility_rows.h"
#include "ncutil/core/file_cleanup.h"
#include "ncutil/core/reformat.h"
#include "ncutil/core/resequence.h"
#include "ncutil/core/spaces_swap.h"
#include "ncutil/core/transform.h"
#include "ncutil/core/word_arithmetic.h"

namespace nv {

inline constexpr unsigned FeedSpeedHelpContext = 109;
inline constexpr unsigned SpacesHelpContext = 106;
inline constexpr unsigned SplitterHelpContext = 10047;

// What the dialogs keep for the run of the program.
struct TNcUtilitySession {
    bool ToolsOnly = false, Recalc = false, Remove = false;  // resequence
    bool MixOk = true;                                       // reformat
    bool AddSpaces = false;                                  // spaces: remove is the default
    int FeedPosition = 0, SpeedPosition = 0;                 // override sliders
    std::string SwapA, SwapB;
    bool SwapMatchCase = true;
    TSplitOptions Split;
    // Rotate / mirror / scale / translate: the boxes' texts by operation
    // (rotate, mirror, scale, translate) and the start position.
    int TransformOp = 0;
    std::string Values[4][3] = {{"0.0000", "0.0000", "0.0000"},
                                {"0.0000", "0.0000", "0.0000"},
                                {"0.0000", "0.0000", "1.0000"},
                                {"0.0000", "0.0000", "0.0000"}};
    bool InputAbsolute = true, OutputAbsolute = true;
    int Plane = 1;
    bool StartPosition = false;
    std::string Start[3] = {"0.0000", "0.0000", "0.0000"};
};
TNcUtilitySession& NcUtilitySession();

// Changes the store's utility options without marking the machine's
// settings as edited (they are written with the machine, as the dialogs'
// controls were).
void EditUtilityOptions(TZVXSetupDlg& store, const TNcUtilityOptions& options);

bool ShowResequenceDialog(TNcUtilityOptions& o, TNcUtilitySession& s);
// machines: the main window's list; current: its selection.
bool ShowReformatDialog(TNcUtilityOptions& o, TNcUtilitySession& s, const std::vector<std::string>& machines,
                        const std::string& current);
bool ShowArithmeticDialog(TNcUtilityOptions& o);
bool ShowFeedSpeedDialog(TNcUtilitySession& s);
bool ShowMakeColumnsDialog(TNcUtilityOptions& o);
bool ShowSpacesDialog(TNcUtilitySession& s);
bool ShowLineBeginEndDialog(TNcUtilityOptions& o);
bool ShowSwapDialog(TNcUtilitySession& s);
bool ShowCleanupDialog(TNcUtilityOptions& o);
bool ShowSplitterDialog(TNcUtilitySession& s);
bool ShowTransformDialog(TNcUtilitySession& s);

// The options of a run, read from the dialogs' values; texts that are no
// whole number raise the conversion error.
TResequenceOptions ResequenceOptionsOf(const TNcUtilityOptions& o, const TNcUtilitySession& s);
TReformatOptions ReformatOptionsOf(const TNcUtilityOptions& o, const TNcUtilitySession& s);
TArithmeticOptions ArithmeticOptionsOf(const TNcUtilityOptions& o);
TMakeColumnsOptions MakeColumnsOptionsOf(const TNcUtilityOptions& o);
TLineBeginEndOptions LineBeginEndOptionsOf(const TNcUtilityOptions& o);
TTransformOptions TransformOptionsOf(const TNcUtilitySession& s);

}  // namespace nv

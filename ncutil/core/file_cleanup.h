#pragma once
// Preparing a program for a machine (line ends, program start and end,
// control characters, comments, blank lines, "%", tabs, capitals) and
// writing each program of a multi-program text into its own file. The motion
// blocks are counted by the plotter's reading of the program
// (plotter/core/program_extents.h), under the machine's letters.
#include <array>
#include <functional>
#include <string>

#include "ncutil/core/nc_utility.h"

namespace nv {

struct TFileCleanupOptions {
    bool FixEol = false;              // "Fix EOL Characters" (FCOPT7)
    bool DeleteBeforePercent = false; // FCOPT1
    bool RemoveControlChars = false;  // FCOPT2
    bool RemoveComments = false;      // FCOPT3
    bool RemoveBlankLines = false;    // FCOPT4
    bool DeleteAfterEnd = false;      // FCOPT5
    bool AppendPercent = false;       // FCOPT6
    bool StripTabs = false;           // FCOPT8
    bool Uppercase = false;           // FCOPT9
    bool Any() const;
};
// The options as the settings store keeps them (FcOpt[1..9]).
TFileCleanupOptions CleanupOptionsFrom(const std::array<bool, 10>& fcOpt);

// The checked steps, in their fixed order, as one undo group. Used by the
// menu command and, without a dialog, before a DNC send.
TNcRunResult FileCleanup(TUiCustomEditor& editor, TNcProgress* progress, const TFileCleanupOptions& options,
                         const TNcConventions& conv);

// The steps, each on a run (exposed for the tests).
void FixEolStep(TNcUtilityRun& run);
void DeleteBeforePercentStep(TNcUtilityRun& run);
void RemoveControlCharsStep(TNcUtilityRun& run);
void RemoveCommentsStep(TNcUtilityRun& run, const TNcConventions& conv);
void RemoveBlankLinesStep(TNcUtilityRun& run);
void DeleteAfterProgramEndStep(TNcUtilityRun& run, const TNcConventions& conv);
void AppendPercentStep(TNcUtilityRun& run);
void StripTabsStep(TNcUtilityRun& run);
void ConvertToUppercaseStep(TNcUtilityRun& run);

TNcRunResult ConvertToUppercase(TUiCustomEditor& editor, TNcProgress* progress);

// ---- splitting
struct TSplitOptions {
    int Mode = 1;  // 1 ask before overwriting, 2 always overwrite
    std::string Folder;
    std::string Ext = "TAP";
    std::string Prefix = "%", Suffix = "%";
    std::string ProgLetter = "O";
};
struct TSplitResult {
    std::vector<std::string> Files;  // the files written, in order
    bool Cancelled = false;
};
// Asked in mode 1 when a program's file exists: true with path set to the
// file to write (the proposed one or another), false stops the split.
using TSplitAskFile = std::function<bool(std::string& path)>;
// Writes each program (from a line that starts with the program letter to
// the next) into Folder/<letter><digits>.<Ext>, with CR LF line ends, each
// file complete or not at all. The text is not changed. A file that cannot
// be written raises the input/output error; files already written stay.
TSplitResult SplitFile(const TUiCustomEditor& editor, TNcProgress* progress, const TSplitOptions& options,
                       const TSplitAskFile& ask);

}  // namespace nv

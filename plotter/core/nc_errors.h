#pragma once
// NC-code errors met while plotting: the message of each error number and the
// report that shows the error dialog and lets the operator abort the run,
// correct the line and retry it, or ignore the error.
#include <string>

namespace nv {

class TPlotState;

enum : int {
    NcArcError = 1, NcXOver = 2, NcXUnder = 3, NcYOver = 4, NcYUnder = 5, NcZOver = 6, NcZUnder = 7,
    NcBadFormat = 8, NcNoDwell = 9, NcCssThread = 10, NcNoLead = 11, NcNoFeed = 12, NcToolTooGreat = 14,
    NcArcDegrees = 15, NcNoPeck = 17, NcSpindleStopped = 19,
    // Not an error of the machine: a division by a zero feed, speed or revolution count.
    NcZeroDivisor = 20,
};

// The six-character name of a motion mode ("Rapid ", "Linear", ...).
std::string ModeName(int mode);
// The message of an error; value is the arc error, the sweep or the tool number.
std::string NcErrorMessage(int code, const TPlotState& s, double value = 0);

enum class TErrorChoice { Abort, Retry, Ignore, Closed };

// What the error dialog shows, and the line the operator may edit.
struct TErrorDialogData {
    std::string Message;
    std::string Line;
    int Mode = 0;
    double OldX = 0, OldY = 0, OldZ = 0, NewX = 0, NewY = 0, NewZ = 0, Feed = 0, Speed = 0;
};

class TErrorDialogHost {
public:
    virtual ~TErrorDialogHost() = default;
    // Shows the dialog modally; Line holds the edited text afterwards.
    virtual TErrorChoice ShowError(TErrorDialogData& data) = 0;
    // Replaces editor line n (1-based) by the text as one undoable step and selects it.
    virtual void ReplaceEditorLine(int line, const std::string& text) = 0;
};

// Records the error and, with the plot option EDIT on (and for every error
// but 10), shows the dialog. Abort ends the run after the block, Retry
// writes the corrected line back and interprets it again, Ignore and closing
// the dialog go on with the next block. Returns the message.
std::string ReportError(TPlotState& s, TErrorDialogHost* host, int code, double value = 0);

}  // namespace nv

#include "plotter/core/nc_errors.h"

#include <cmath>

#include "plotter/core/nc_interpreter.h"
#include "plotter/core/plot_parameters.h"
#include "plotter/core/plot_state.h"
#include "shell/maths/wmathlib.h"

namespace nv {

std::string ModeName(int mode) {
    switch (mode) {
        case 0: return "Rapid ";
        case 1: return "Linear";
        case 2: return "CW    ";
        case 3: return "CCW   ";
        case 4: return "Cycle ";
        case 5: return "Thread";
        case 8: return "Dwell ";
        case 9: return "RDwell";
        case 10: return "Preset";
        case 12: return "THDcyc";
        case 13: return "FINcyc";
        case 14: return "FACcyc";
        case 18: return "RGHcyc";
        case 19: return "DRLcyc";
        default: return "      ";
    }
}

std::string NcErrorMessage(int code, const TPlotState& s, double value) {
    std::string a, b;
    switch (code) {
        case 1: FormatReal(false, a, value); return "Circular interpolation error = " + a;
        case 2: return "-X- Axis over travel";
        case 3: return "-X- Axis under travel";
        case 4: return "-Y- Axis over travel";
        case 5: return "-Y- Axis under travel";
        case 6: return "-Z- Axis over travel";
        case 7: return "-Z- Axis under travel";
        case 8: return std::string("Bad format for -") + (s.BadFormatLetter ? s.BadFormatLetter : '?') + "- Code";
        case 9: return "Dwell amount not found";
        case 10: return "Warning Threading in Css Mode";
        case 11: return "Thread lead NOT found";
        case 12:
            FormatReal(true, a, s.SpindleSpeed);
            FormatReal(true, b, s.FeedMode == 0 ? s.Feed : s.FeedPerRev);
            return "No feedrate specified S=" + a + "," + (s.FeedMode == 0 ? "IPM=" : "IPR=") + b;
        case 14: return "Tool number too great, number = " + std::to_string(std::lround(value));
        case 15: FormatReal(false, a, value); return "Circular degree error  = " + a;
        case 17: return "Peck Drill Increment NOT found";
        case 19: return "Spindle Is NOT Turning";
        case 20: return "Division by zero: the feed, speed or revolutions are 0";
        default: return "";
    }
}

std::string ReportError(TPlotState& s, TErrorDialogHost* host, int code, double value) {
    std::string message = NcErrorMessage(code, s, value);
    s.LastError = code;
    s.RetryBlock = false;
    // One Abort ends the block: its further faults raise no more dialogs.
    if (code == NcCssThread || !s.Settings.Edit || !host || s.BlockAborted) return message;
    s.RetryBlock = true;
    TErrorDialogData d;
    d.Message = message;
    d.Line = s.LineText;
    d.Mode = s.Mode;
    d.OldX = s.OldX, d.OldY = s.OldY, d.OldZ = s.OldZ;
    d.NewX = s.X, d.NewY = s.Y, d.NewZ = s.Z;
    d.Feed = s.FeedMode == 1 ? s.FeedPerRev : s.Feed;
    d.Speed = s.SpindleSpeed;
    switch (host->ShowError(d)) {
        case TErrorChoice::Abort:
            s.StopAfterBlock = true;
            s.BlockAborted = true;
            s.RetryBlock = false;
            s.Settings.Skip = false;
            s.RunState = 5;
            s.Mode = s.PreviousMode;
            s.ModalMode = s.Mode;
            s.X = s.OldX, s.Y = s.OldY, s.Z = s.OldZ;
            return message;
        case TErrorChoice::Retry: s.LineText = d.Line; break;
        // Closing the dialog without a button goes on like Ignore: retrying the
        // unchanged line would meet the same error for ever.
        case TErrorChoice::Ignore:
        case TErrorChoice::Closed: s.RetryBlock = false; break;
    }
    if (s.RetryBlock) {
        s.Mode = s.PreviousMode;
        s.X = s.OldX, s.Y = s.OldY, s.Z = s.OldZ;
        if (s.CurrentLine > 1) host->ReplaceEditorLine(s.CurrentLine - 1, s.LineText);
        // The corrected line is read as the line itself would be: its
        // comments go, or their letters would read as words (the F of a
        // "(FINISH)" as a feed of 0).
        s.BlockText = s.LineText;
        StripComments(s.BlockText, MessageStart(s), MessageStop(s), AltMessageStart(s));
    }
    return message;
}

}  // namespace nv

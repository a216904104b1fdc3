#pragma once
// The Tool Path menu's dialogs: "Create Tool Path" and "Optimize Tool Path".
// Each keeps its entries for the whole run; every number field is evaluated
// as an expression when it is left.
#include <string>

#include "geometry/toolpath_optimize.h"
#include "workshop/core/workshop_toolpath.h"

namespace nv {

class TBoundDialog;

// "Create Tool Path".
class Tctpdlg {
public:
    // The values in the order the cycles read them, each field evaluated.
    TToolPathSettings GetSettings() const;
    double GetToolValue() const;
    double GetFeed() const;
    bool GetFinalBox() const { return final_; }
    int GetCycle() const { return cycle_; }
    // Modal; true for OK (the entries are then kept).
    bool Execute();

    // What choosing a cycle shows: the captions and which rows are visible.
    struct TLayout {
        bool Compensation = true, Tool = true, Heights = true, LiftBetween = false, FinalBox = true, Reverse = true;
        std::string ToolCaption, FeedCaption, FinalCaption;
    };
    static TLayout LayoutFor(int cycle);
    static const char* const kCycles[5];
    static const char* const kCompensations[3];

private:
    int cycle_ = ccCutBoundary;
    int comp_ = 0;
    bool chosen_ = false;  // a cycle was chosen once: the feed label reads "Feedrate :"
    std::string tool_ = "0.5", clear_ = "0.1", depth_ = "-0.5", feed_ = "8.0", zfeed_ = "4.0";
    bool lift_ = true, final_ = true, reverse_ = false;
};

// "Optimize Tool Path".
class TTpathoptdlg {
public:
    TToolPathOptimizeOptions GetOptions() const;
    bool Execute();

private:
    bool duplicates_ = true, merge_ = true, force_ = true, bridge_ = false, simplify_ = false, bezier_ = false,
         arcs_ = false;
    std::string link_ = "0.0010", simplifyTol_ = "0.0100", length_ = "0.0050", spacing_ = "0.0100",
                arcTol_ = "0.0100";
};

}  // namespace nv

#pragma once
// The workshop's Tool Path menu without its window: the optimisation of the
// selected geometry with its preview and question, the tool-path list built
// by the cutting cycles, and that list written as an NC program through the
// tool-path writer. The window supplies the dialogs, the start click, the
// progress window and the repaint through TToolPathHost.
#include <string>
#include <vector>

#include "geometry/ncpost.h"
#include "geometry/tg_entity.h"
#include "geometry/toolpath_optimize.h"
#include "workshop/core/workshop_model.h"

namespace nv {

enum TCuttingCycle { ccCutBoundary = 0, ccCutAllEntities = 1, ccDrillAll = 2, ccOdTurn = 3, ccIdBore = 4 };

// The values of "Create Tool Path", in the dialog's defaults.
struct TToolPathSettings {
    double Tool = 0.5;        // diameter; for the lathe cycles the tool radius
    double Clearance = 0.1;   // clearance plane Z (the R plane of drilling)
    double Depth = -0.5;      // cutting depth Z
    double Feed = 8.0;        // feed; for drilling the peck depth
    double ZFeed = 4.0;       // plunge feed; for drilling the drilling feed
    int Compensation = 0;     // 0 none, 1 left (G41), 2 right (G42)
    int Cycle = ccCutBoundary;
    bool LiftBetween = true;  // lift between entities that do not meet (Cut All Entities)
    bool FinalBox = true;     // final lift; for the lathe cycles "Use Tool Point Comp"
    bool Reverse = false;     // reverse the chained boundary
};

inline constexpr const char* kStartPointPrompt = "Select Approximate Starting Point of Tool Path";
inline constexpr const char* kOptimizeStartPrompt = "Select Approximate Starting Point of Tool Path, Press <Esc> to Cancel";
// The second line says what to do about it.
inline constexpr const char* kMoreThanOneBoundary =
    "Error More than one boundary selected\r\n"
    "Select the lines and arcs of one connected boundary only (Edit > Select Chain), then try again.";
inline constexpr const char* kSelectGeometryToOptimize = "First Select the Geometry to Optimize";
inline constexpr const char* kToolPathNotCreated = "Tool Path has not been created yet";
inline constexpr const char* kToolPathNotGenerated = "Tool Path has not been generated yet";
inline constexpr const char* kToolPathInformationCaption = "Tool Path Information";
// Where the tool does not fit through a neck, the offset of one boundary
// falls apart: the message starts with this and names the count.
inline constexpr const char* kOffsetInPieces = "The tool does not fit through the whole boundary: the offset falls apart into ";
inline constexpr const char* kOffsetInPiecesCut = " pieces, each cut on its own";
inline constexpr const char* kOffsetInPiecesTurn = " pieces, which a turning cycle cannot follow";

// What the tool-path commands need of the window.
class TToolPathHost {
public:
    virtual ~TToolPathHost() = default;
    // "Create Tool Path" and "Optimize Tool Path", modal, on the values
    // given; false when anything but OK ended them.
    virtual bool EditToolPathSettings(TToolPathSettings& settings) = 0;
    virtual bool EditOptimizeOptions(TToolPathOptimizeOptions& options) = 0;
    // Shows the prompt and waits for a click that neither selects nor
    // picks; false when the user cancelled.
    virtual bool AskStartPoint(const std::string& prompt, double& x, double& y) = 0;
    // The progress window while the optimisation runs (null: none).
    virtual TOptimizeProgress* OpenProgress() = 0;
    virtual void CloseProgress() = 0;
    // While set, selected entities are not painted (the preview shows the
    // new ones in their place); each change repaints.
    virtual void SetHideSelected(bool hide) = 0;
    // "Accept Changes" with Yes and No; true for Yes.
    virtual bool AskAcceptChanges() = 0;
};

// "Optimize Geometry for Tool Path" on the selection. Yes replaces the
// selected entities by the optimised ones, which are then the selection; No
// leaves the drawing as it was with nothing selected; a cancelled dialog,
// start click or progress window changes nothing.
TWorkshopMessage OptimizeGeometry(TWorkshopModel& model, TToolPathOptimizeOptions& options, TToolPathHost& host);

// "Generate Tool Path": empties toolPath and fills it by the chosen cycle
// (selecting everything first when nothing is selected). A cancelled dialog
// or start click leaves it empty.
TWorkshopMessage GenerateToolPath(TWorkshopModel& model, TToolPathSettings& settings,
                                  TToolPathOptimizeOptions& optimizeOptions, TToolPathHost& host,
                                  std::vector<tgEntity>& toolPath);

// "Generate NC-Code and Exit": the tool-path list as a program of the named
// machine, through the writer. An empty list gives the information message
// and no program.
TWorkshopMessage WriteToolPathProgram(const std::vector<tgEntity>& toolPath, const TToolPathSettings& settings,
                                      const std::string& machine, tncpost& post);

// "Tool Path Information": the statistics of the list as Drawing Information
// computes them; an empty list is the error message.
TWorkshopMessage ToolPathInformation(const std::vector<tgEntity>& toolPath,
                                     TWorkshopModel::TDrawingInformation& info);

}  // namespace nv

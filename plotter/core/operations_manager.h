#pragma once
// The rules of the operations manager without its window: what the Details
// and Tool Shape pages show of one operation and how their texts go back
// into the record, the page layouts that follow the operation type and the
// tool shape, the tool preview, and the list page's commands (renumber,
// delete, the copy that starts a new row, an operation taken from the
// history).
#include <array>
#include <string>

#include "plotter/core/operations.h"
#include "plotter/core/tool_image.h"

namespace nv {

// The item lists of the pages' choices.
extern const char* const OperationTypeNames[2];   // "Milling", "Turning"
extern const char* const ToolShapeNames[9];       // "End Mill" .. "Drill (Lathe)"
extern const char* const LatheCompNames[6];       // Details: "OD Turning" .. "Facing"
extern const char* const ToolOrientationNames[6]; // Tool Shape: "OD Turning" .. "Facing"
extern const char* const SpindleRangeNames[5];    // "Range #1" .. "Range #5"
extern const char* const CoolantNames[3];         // "Flood", "Off", "Mist"

// The controls of the Details and Tool Shape pages, as texts and items.
struct TOperationFields {
    // Details.
    std::string OpNumber = "-1", ToolNumber = "0", OffsetNumber = "0", FixtureOffset = "0";
    int OpType = 0;  // 0 Milling, 1 Turning, -1 none (a punching operation)
    std::string ToolDiameter = "1.0", Stock = "0.0", Feed = "1.0", Speed = "1.0", CornerRadius = "0.0";
    bool Ipm = true, Rpm = true, Forward = true;
    int SpindleRange = 0, Coolant = 0, LatheComp = 2;
    std::array<std::string, 3> Description;
    // Tool Shape.
    int ToolShape = 0, Orientation = 0;
    std::array<std::string, 7> Shape{"0.0", "0.0", "0.0", "0.0", "6.0", "1.25", "0.5"};
    // Carried through a round trip unchanged: HomeX, HomeY, HomeZ, Reserved15, Reserved16.
    std::array<float, 5> Carried{};

    bool Turning() const { return OpType == 1; }
};

// The record to the fields.
void ShowOperation(const TOperationRecord& op, TOperationFields& f);
// The fields to the record. A whole-number field that holds no whole number
// stops the store there (the fields before it are stored): false with the
// message. Reals are read as expressions (0 when a text is none).
bool StoreOperation(const TOperationFields& f, TOperationRecord& op, std::string& error);

// The Details page's layout: turning shows the lathe compensation in place
// of the corner radius and the radius in place of the diameter.
struct TDetailsLayout {
    std::string DiameterLabel, PlaceLabel;  // "Tool Diameter" / "Tool Radius"; "Corner Radius" / "Lathe Comp Mode"
    bool CornerRadiusShown = true, LatheCompShown = false;
};
TDetailsLayout DetailsLayout(const TOperationFields& f);

// The Tool Shape page's layout for the shape chosen; a forced value 1
// (Square 90, Triangle 60, Round 0) is written into the fields.
struct TToolShapeLayout {
    std::array<std::string, 7> Label;
    std::array<bool, 7> LabelEnabled{}, EditEnabled{};
    bool OrientationEnabled = false;
};
TToolShapeLayout ToolShapeLayout(TOperationFields& f);

// The preview of the Tool Shape page: the layout applied, the values read
// (a value beyond 100000 is read as 1; an end mill's or drill's diameter or
// length beyond 500 is put back to "1.0" in its field first, so that the
// picture and the fields agree), the image built and the world window the
// preview shows it in, in perspective for end mills and drills.
struct TToolPreview {
    double Xmin = -1, Ymin = -1, Xmax = 5, Ymax = 5;
    bool Perspective = false;
};
TToolPreview BuildToolPreview(TOperationFields& f, TToolImage& image);

// Page changes: leaving Details copies its diameter (or radius), corner
// radius and compensation to the Tool Shape page; leaving Tool Shape copies
// them back.
void DetailsToToolShape(TOperationFields& f);
void ToolShapeToDetails(TOperationFields& f);

// The list page's commands on an operation table.
// Editing the number of empty row r > 1 starts it as a copy of row r - 1
// with the operation, tool and offset numbers one step on.
void StartRowFromPrevious(TOperationTable& table, int row);
// Numbers the used slots inc, 2 inc, 3 inc ... in slot order; the current
// operation follows its slot. False with the message when the increment is
// below 1 or the numbers would not fit.
bool RenumberOperations(TOperationTable& table, int increment, std::string& error);
// Empties the slot of the current operation and sorts; false when there is
// no current operation.
bool DeleteCurrentOperation(TOperationTable& table);
// An operation from the history into the first empty slot, numbered ten on
// from the slot before it. False when the record is a template copy or the
// table is full.
bool PlaceOperation(TOperationTable& table, const TOperationRecord& op, int* slot = nullptr);

}  // namespace nv

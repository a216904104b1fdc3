#pragma once
// The solids-verifier export: the stock (a box for milling, a cylinder for
// turning, or its size from the motion file) and the solid file, an
// APT-style cutter-location text with one tool definition per posted
// operation and the statements of every move of the motion file.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "plotter/core/motion_file.h"
#include "plotter/core/operations.h"

namespace nv {

// The stock dialog's values: Turning off (milling) or on, and its seven
// fields (index 1..7): milling -X- -Y- -Z- origin, length, width, height,
// offset; turning face -Z-, length, diameter, -, -, -, offset.
struct TSolidStock {
    bool Turning = false;
    std::array<double, 8> Edit{0, 0, 0, 0, 0, 0, 0, 0.5};
};

// The stock's size from the motion records ("Calculate Extents"); records of
// no operation are left out, rapids count 0.1 lower (and not at all in
// turning), arcs by their quadrant box.
void CalculateSolidExtents(const std::vector<TMotionRecord>& records, TSolidStock& stock);

class TSolidFileWriter {
public:
    // The dialog's copies of the plot window's operations, slots 1..50.
    std::array<TOperationRecord, 50> Operations;
    std::string PartName;
    // The solid file's text (CR LF lines): "PARTNO/", "NSIDES/22", the stock,
    // a run of records per used operation slot in table order, "FINI". An
    // empty list gives an empty text. progress receives 0..100.
    std::string SolidFileText(const std::vector<TMotionRecord>& records, const TSolidStock& stock,
                              const std::function<void(int)>& progress = {});

private:
    void ToolDefinition(const TOperationRecord& op);
    void Motion(TMotionRecord r, bool first);
    void Line(const std::string& text);

    std::string out_;
    double toolRadius_ = 0, lastFeed_ = -99.0, lastZ_ = 0;
    int compMode_ = 3, toolKind_ = 0;
    bool grooving_ = false;
};

}  // namespace nv

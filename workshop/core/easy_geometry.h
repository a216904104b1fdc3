#pragma once
// Easy geometry without its window: a turned or milled profile typed as a
// table of up to fifty moves (a step in one axis or the other, a fillet, a
// chamfer, a taper angle), turned into lines and arcs; the table's ".EZG"
// file; and the DXF text that hands the profile to the workshop.
//
// The profile's first coordinate is horizontal, its second vertical. In
// lathe mode the second coordinate is typed as a diameter and drawn as a
// radius.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/tg_entity.h"
#include "workshop/core/workshop_model.h"

namespace nv {

enum TEzFeature : int32_t {
    ezSecond = 0,   // lathe "Diameter", mill "Horizontal": the new second coordinate
    ezFirst = 1,    // lathe "Shoulder", mill "Vertical": the new first coordinate
    ezFillet = 2,   // the radius of the next corner
    ezChamfer = 3,  // the distance of the next corner
    ezTaper = 4,    // the angle (degrees) of the line to the next step's target
    ezNone = 5,     // ends the profile
};

inline constexpr int EzRowCount = 50;
inline constexpr size_t EzMaxTextLength = 40;

struct TEzRow {
    int32_t Type = ezNone;
    double Value = 0;
    std::string Text = "0.00000";
};

// The outcome of building the profile: the elements made up to the end or to
// the first row that could not be followed, and for that row its number
// (1-based; 0 when every row was followed) and what was wrong with it.
// Notes tell of rows that added nothing but did not stop the build.
struct TEzBuild {
    std::vector<tgEntity> Elements;
    int StoppedAt = 0;
    std::string Error;
    std::vector<std::string> Notes;
};

// The preview's world window.
struct TEzWindow {
    double XMin = -10, YMin = -10, XMax = 10, YMax = 10;
};

class TEasyGeometry {
public:
    TEasyGeometry() { ClearAll(); }

    bool LatheMode() const { return lathe_; }
    void SetLatheMode(bool lathe) { lathe_ = lathe; }
    // The drop-down list of the "Feature" column in the current mode, by type.
    const std::vector<std::string>& FeatureItems() const;
    static const std::vector<std::string>& FeatureItems(bool lathe);
    // The caption of the window and the start boxes' group captions.
    std::string Caption() const;
    std::string FirstStartCaption() const;
    std::string SecondStartCaption() const;
    // The feed box's text a mode sets.
    std::string DefaultFeed() const { return lathe_ ? "0.005" : "5.00000"; }
    // The texts of the two step rules (two second-coordinate steps in a row,
    // two first-coordinate steps in a row).
    std::string SecondRuleText() const;
    std::string FirstRuleText() const;

    // Rows 1..50.
    TEzRow& Row(int row) { return rows_.at(static_cast<size_t>(row - 1)); }
    const TEzRow& Row(int row) const { return rows_.at(static_cast<size_t>(row - 1)); }
    // Sets a row's type and the text of its value (evaluated by EvaluateRows).
    void SetRow(int row, int32_t type, const std::string& text);
    // An empty row at `row`; the rows from there move down, row 50 falls off.
    void InsertRow(int row);
    // Removes `row`; the rows below move up, row 50 becomes empty.
    void DeleteRow(int row);
    void ClearAll();
    // Every row's text upper-cased and evaluated into its value, then written
    // again with five decimals. A text that is no number, or one too large
    // for its five-decimal text to fit the entry, keeps its value 0 and its
    // text as typed; the result names each such row.
    std::vector<std::string> EvaluateRows();

    // The profile from the start point (the second start coordinate is a
    // radius in lathe mode).
    TEzBuild Build(double firstStart, double secondStart) const;
    // The preview window of a profile: its elements' extents (arcs included)
    // with a margin; the window at creation when there are none.
    static TEzWindow PreviewWindow(const std::vector<tgEntity>& elements);

    // The table as an ".EZG" file: fifty lines "type value" with the value in
    // five decimals, each ended by CR LF.
    std::string SaveText() const;
    // Reads an ".EZG" file's text: rows 1, 2, ... up to and including the
    // first row of type 5 or row 50; the rest of each line is skipped. A
    // damaged file (a line that is no "type value", a type out of range, a
    // value that is no finite number or too large for an entry) is refused
    // with the line and the reason, and the table stays as it was.
    bool LoadText(const std::string& text, std::string& error);
    // The files themselves; false with the error (the table unchanged on a failed load).
    bool SaveFile(const std::string& path, std::string& error) const;
    bool LoadFile(const std::string& path, std::string& error);

private:
    std::array<TEzRow, EzRowCount> rows_;
    bool lathe_ = false;
};

// A five-decimal text of a value, independent of the locale.
std::string EzValueText(double v);
// Whether a row can hold the value: finite, its text no longer than an entry.
bool EzValueFits(double v);
// The profile's elements as a DXF file on layer "0" (lines, arcs, circles).
std::string EzDxfText(const std::vector<tgEntity>& elements);

}  // namespace nv

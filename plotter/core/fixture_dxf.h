#pragma once
// The fixture drawing shown behind a plot: a DXF drawing read by the DXF
// reader into the plot window's model table as points, lines and arcs in the
// plane at the Z offset, moved, turned, filtered by layer and coloured as the
// "DXF Import" options say, and drawn with the plot's furniture.
#include <cstdint>
#include <string>
#include <string_view>

#include "plotter/core/lathe_profile.h"

namespace nv {

class Trwindow;
class TPlotCanvas;

// The "DXF Import" options.
struct TFixtureDxfOptions {
    bool AllLayers = true;
    int Layer = 0;
    int Color = 9;  // 1..15
    double XOffset = 0, YOffset = 0, ZOffset = 0;
    double Rotation = 0;  // degrees, about the base
    double XBase = 0, YBase = 0;
};

class TFixtureModel {
public:
    // The elements go to the profile machinery's model table.
    explicit TFixtureModel(TLatheProfile& table) : table_(table) {}

    // Imports the file (nothing when it does not exist); lathe maps the
    // drawing's X and Y into the machine's Z and X. False with the reason when
    // the file cannot be read.
    bool LoadFixtureDXF(const std::string& fileName, const TFixtureDxfOptions& options, bool lathe, std::string& error);
    // The same from the file's bytes; false with the reason (and the table
    // as it was) when they are no drawing the DXF reader can read. A drawing
    // that fills the table keeps what fits and is false with a reason that
    // says so; the next import then starts on an empty table.
    bool LoadFixtureText(std::string_view text, const TFixtureDxfOptions& options, bool lathe, std::string& error);
    // Stores one element in the first slot that is free or holds the same kind
    // and number; sets the full flag when there is none.
    void StoreFixtureEntity(uint8_t kind, int16_t number, uint8_t color, uint8_t layer, double p1, double p2,
                            double p3, double p4, double p5, double p6, bool lathe);
    // The first element of the kind and number, or nullptr.
    const TPlotEntity* FetchFixtureEntity(uint8_t kind, int number) const;
    // Draws every point, line and arc (texts are not drawn); a lathe's arcs
    // as chords of a degree in its ZX plane.
    void DrawFixtureModel(Trwindow& w, TPlotCanvas& c, bool lathe) const;

    bool Full() const { return full_; }
    bool ShowModel = false;
    std::string CurrentText;
    int Count() const;

private:
    TLatheProfile& table_;
    int16_t points_ = 1, lines_ = 1, arcs_ = 1, texts_ = 1;
    bool full_ = false;
};

}  // namespace nv

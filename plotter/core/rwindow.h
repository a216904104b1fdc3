#pragma once
// The world-coordinate drawing object of the backplotter, the geometry
// workshop and their previews. It takes 3-D points in program units, applies
// the lathe axis swap and an optional perspective projection, clips lines
// against the world window, maps the window onto a canvas and, while
// recording, appends every drawing call to a display-list file so that the
// picture can be drawn again for another view, zoom or device without running
// the NC program again.
//
// Display-list file: fixed 20-byte little-endian records, no header:
// int32 opcode, then four float32 arguments. Opcodes 0 MoveTo (x, y, z),
// 1 LineTo (x, y, z), 10 colour index, 11 line style, 12 pen width in world
// units, 13 disc (x, y, z, radius). A coordinate that single precision would
// not hold to 2e-5 units (large work, beyond 512 units) is preceded by an
// opcode 2 record holding the residuals (the value minus its float32) of the
// next record's four arguments; a reader that skips opcodes 2 to 9 still sees
// the float32 values, this reader adds the residuals back.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "plotter/core/plot_canvas.h"

namespace nv {

// Colour of a backplotter colour index 1..15; any other index gives black.
platform::TColor ColorOfIndex(int index);

enum : int32_t {
    DlMoveTo = 0,
    DlLineTo = 1,
    DlPrecision = 2,
    DlColorIndex = 10,
    DlLineStyle = 11,
    DlPenWidth = 12,
    DlDisc = 13,
};
constexpr int DisplayListRecordSize = 20;

// One record as stored.
struct TDisplayListRecord {
    int32_t Opcode = 0;
    float Arg[4] = {0, 0, 0, 0};
};
void EncodeDisplayListRecord(const TDisplayListRecord& r, unsigned char out[DisplayListRecordSize]);
TDisplayListRecord DecodeDisplayListRecord(const unsigned char in[DisplayListRecordSize]);

class Trwindow {
public:
    Trwindow();
    ~Trwindow();
    Trwindow(const Trwindow&) = delete;
    Trwindow& operator=(const Trwindow&) = delete;

    // Display list. File errors raise platform::EInOutError.
    void SetDisplayListName(const std::string& name) { listName_ = name; }
    const std::string& GetDisplayListName() const { return listName_; }
    void SetFolder(const std::string& folder) { folder_ = folder; }
    const std::string& GetFolder() const { return folder_; }
    void CreateDisplayList();   // empties the named file, recording on
    void OpenDisplayList();     // keeps its contents, recording on
    void RestartDisplayList();  // while recording: empty again
    void ReopenDisplayList();   // while recording: written out, positioned at the start
    void DeleteDisplayList();   // closes, deletes, recording off
    bool DisplayListEmpty() const;
    int64_t DisplayListRecords() const;
    void SetRecording(bool on) { recording_ = on; }
    bool Recording() const { return recording_; }
    // Draws the whole list again; recording is on afterwards, new calls append.
    void ReplayDisplayList(TPlotCanvas& c);
    // Runs while a long replay is in progress (the window pumps its messages
    // here), at most every few milliseconds. A replay stops when the list is
    // emptied or closed from inside the hook.
    std::function<void()> OnIdle;

    // View and mapping.
    void Reset(TPlotCanvas& c);
    void SetAspect(int width, int height);
    double Aspect() const { return aspect_; }
    void SetWindow(double xmin, double ymin, double xmax, double ymax);
    void GetWindow(double& xmin, double& ymin, double& xmax, double& ymax) const;
    void SetViewport(TPlotCanvas& c);
    void WorldToDevice(double x, double y, int& X, int& Y) const;
    void DeviceToWorld(int X, int Y, double& x, double& y) const;
    double GetScale() const;  // display inches per world unit
    void SetPerspective(bool on, double x, double y, double z);
    bool Perspective() const { return perspective_; }
    void GetEye(double& x, double& y, double& z) const;
    void SetAxisSwap(bool on);
    bool AxisSwap() const { return axisSwap_; }
    // Turns the point about the origin: azimuth and polar angle changes in degrees.
    static void RotatePoint(double& x, double& y, double& z, double azimuthChange, double polarChange);
    // Projects a point as the drawing calls do (after the axis swap); false
    // when it lies at or behind the eye.
    bool Project(double& x, double& y, double z) const;

    // Extents of every segment end drawn since ResetExtents (after projection).
    void ResetExtents();
    bool ExtentsEmpty() const { return extMinX_ > extMaxX_; }
    // An empty extent gives the window (-1, -1, 1, 1).
    void GetExtentsWindow(double margin, double& xmin, double& ymin, double& xmax, double& ymax) const;
    void ZoomToExtents(double margin);

    // Pen and background.
    void SetColorIndex(TPlotCanvas& c, int index);
    int GetColorIndex() const { return colorIndex_; }
    void SetLineStyle(TPlotCanvas& c, int code);
    void SetPenWidthWorld(TPlotCanvas& c, double size);
    void SetBlackBackground(bool on) { blackBackground_ = on; }
    bool BlackBackground() const { return blackBackground_; }
    void SetArcTolerance(double tolerance) { arcTolerance_ = tolerance; }
    void Clear(TPlotCanvas& c);

    // Drawing.
    void MoveTo(TPlotCanvas& c, double x, double y, double z);
    void LineTo(TPlotCanvas& c, double x, double y, double z);
    void DrawArc(TPlotCanvas& c, bool ccw, double cx, double cy, double r, double a0, double a1, double z0,
                 double rise);
    void DrawDisc(TPlotCanvas& c, double x, double y, double z, double radius);
    void DrawCross(TPlotCanvas& c, double x, double y, double z);
    void DrawArrowHead(TPlotCanvas& c, double x, double y, double z, double angle);
    void DrawThread(TPlotCanvas& c, bool outward, double z0, double x0, double z1, double x1, double pitch);
    void DrawText(TPlotCanvas& c, double x, double y, double z, double height, const std::string& text);
    double TextWidth(TPlotCanvas& c, const std::string& text, double height);
    void DrawAxisTripod(TPlotCanvas& c, bool erase);
    void DrawGrid(TPlotCanvas& c);
    void DrawRuler(TPlotCanvas& c, bool erase);

    // The current point (after the axis swap, before projection).
    void CurrentPoint(double& x, double& y, double& z) const;

private:
    void Append(int32_t opcode, double a1, double a2, double a3, double a4);
    void CloseList();
    void OpenList(bool truncate);
    void Swap(double& x, double& y, double& z) const;
    bool Clip(double& x1, double& y1, double& x2, double& y2);
    void WidenExtents(double x1, double y1, double x2, double y2);
    void DrawDevice(TPlotCanvas& c, double x1, double y1, double x2, double y2);
    int FontPixels(TPlotCanvas& c, double height) const;

    double aspect_ = 0;
    double arcTolerance_ = 0;
    double hScale_ = 0, hOffset_ = 0, vScale_ = 0, vOffset_ = 0;
    double extMinX_ = 0, extMinY_ = 0, extMaxX_ = 0, extMaxY_ = 0;
    double xmin_ = 0, ymin_ = 0, xmax_ = 0, ymax_ = 0;
    double curX_ = 0, curY_ = 0, curZ_ = 0;
    double eyeX_ = 0, eyeY_ = 0, eyeZ_ = 0;
    double s1_ = 0, c1_ = 1, s2_ = 0, c2_ = 1, eyeDist_ = 0;
    bool perspective_ = false;
    bool axisSwap_ = false;
    bool recording_ = false;
    bool blackBackground_ = true;
    int colorIndex_ = 0;
    int lineStyle_ = 0;
    std::string listName_;
    std::string folder_;
    int ppi_ = 96;
    double widthInches_ = 0;
    std::FILE* list_ = nullptr;
    int64_t listRecords_ = 0;   // records in the file
    bool atEnd_ = true;         // the file position is at its end
    uint64_t listGeneration_ = 0;
    // The colour of the list's last colour record, -1 when not known: a
    // record that would repeat it changes nothing at a replay and is left out.
    int listColour_ = -1;
};

}  // namespace nv

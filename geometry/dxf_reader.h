#pragma once
// The DXF reader: an ASCII drawing (LF, CR LF or CR line ends) translated
// into text geometry records: points, lines and counter-clockwise arcs in the
// plane. It reads the header's version, the layer table, the blocks (held in
// memory and inserted up to five levels deep, with scale and rotation) and
// the entities: POINT, LINE, 3DLINE, ARC, CIRCLE, ELLIPSE, TEXT (counted),
// 3DFACE, SOLID, TRACE, POLYLINE, LWPOLYLINE, SPLINE, INSERT and DIMENSION.
// Curves (splines, ellipses, arcs under unequal block scales, tilted
// extrusions) become lines within the chord tolerance, or lines and arcs with
// arc fitting. Entities it cannot convert are counted and reported by type.
// Counts and sizes read from the file never size anything by themselves, and
// the output is capped, so a hostile file ends in an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/tmg_file.h"

namespace nv {

// What an import reports while it runs (the import status window).
class IDxfImportStatus {
public:
    enum TCounter { cPoint, cLine, cArc, cText, cFace, cPolyline, cSpline, cEllipse };
    virtual ~IDxfImportStatus() = default;
    // The file's name; translated says a file of LF line ends only.
    virtual void SetFileName(const std::string& name, bool unixFormat) = 0;
    virtual void SetVersion(const std::string& code) = 0;
    virtual void SetOperation(const std::string& text) = 0;
    virtual void AddMessage(const std::string& text) = 0;
    virtual void Count(TCounter counter) = 0;
    virtual void Finish() = 0;
};

// The reader's result codes.
enum : int32_t {
    dxfDone = 0, dxfCannotOpen = 1, dxfCannotCreate = 2, dxfBinary = 4,
    // The file holds more than the reader takes (output beyond the cap).
    dxfTooLarge = 5,
    // The file has no DXF group structure (plain text, another format).
    dxfNotDxf = 6,
};

struct TDxfImportOptions {
    // "*" all layers, else one layer index (0 when it is no integer).
    std::string Layers = "*";
    bool ArcFit = false;
    // Chord tolerance of converted curves and the arc fit's tolerance.
    double Tolerance = 0.005;
    // The most records an import produces before it stops with dxfTooLarge
    // (and four times as many entities read, inserts counted each time).
    size_t MaxRecords = 5'000'000;
};

// Told when the file ends inside an entity (after a group code without its
// value): that entity is dropped, as its missing values would be invented.
inline constexpr const char* kDxfTruncated = "DXF File Ends Inside an Entity, Incomplete ";
inline constexpr const char* kDxfTruncatedTail = " Dropped";

struct TDxfImport {
    int32_t Result = dxfDone;
    std::vector<TTmgRecord> Records;
    std::string Version;  // the header's $ACADVER code, empty when none
    int Layers = -1;      // layers in the table, -1 without a layer table
    int Blocks = 0;
    int Points = 0, Lines = 0, Arcs = 0, Texts = 0, Faces = 0, Polylines = 0, Splines = 0, Ellipses = 0;
    // Entities of types the reader cannot convert, by type.
    std::map<std::string, int> NotConverted;
    std::vector<std::string> Messages;
};

// Imports a drawing held in memory.
TDxfImport ImportDxfText(std::string_view bytes, const TDxfImportOptions& options = {},
                         IDxfImportStatus* status = nullptr);

// The whole import: the file is read, translated, and the TMG file written
// whole (never half-written) when the result is dxfDone; otherwise it is left
// as it was. `result` receives the result code.
void ImportDXF(const std::string& dxfName, const std::string& tmgName, const std::string& layers, int32_t& result,
               bool arcFit, float tolerance, IDxfImportStatus* status = nullptr);

// The workshop palette colour of a DXF colour number.
int MapDXFColour(int colour);

// One group of a DXF file: its code and its value line (without line end).
struct TDxfGroup {
    int Code = 0;
    std::string_view Value;
};

// Reads group pairs from bytes: a code line (blanks and tabs removed, read as
// an integer, 0 when it is none) and a value line; lines end at LF, CR LF or CR.
class TDxfGroupReader {
public:
    explicit TDxfGroupReader(std::string_view bytes) : t_(bytes) {}
    // False at the end (a code without its value line ends the data too).
    bool Next(TDxfGroup& g);
    // The data ended after a group code, before its value: the file was cut.
    bool Truncated() const { return truncated_; }
    // Offset of the next unread byte.
    size_t Offset() const { return p_; }
    void Seek(size_t offset) { p_ = offset; }
    std::string_view Bytes() const { return t_; }

private:
    bool Line(std::string_view& line);
    std::string_view t_;
    size_t p_ = 0;
    bool truncated_ = false;
};

}  // namespace nv

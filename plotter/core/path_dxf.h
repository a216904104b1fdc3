#pragma once
// The plot path as a DXF drawing: rapid and feed moves as lines (rapids and
// thread passes dashed), arcs as ARC or CIRCLE, drilling positions as points,
// after a small line-type table; CR LF line ends, twelve decimals. The file on
// disk is a complete drawing after every entity: the trailer is written each
// time and overwritten by the next entity, so a crash or an early reader never
// meets a file without its end.
#include <cstdio>
#include <string>

namespace nv {

class TPathDxf {
public:
    TPathDxf() = default;
    ~TPathDxf();
    TPathDxf(const TPathDxf&) = delete;
    TPathDxf& operator=(const TPathDxf&) = delete;

    // Creates the file and writes the header; a file open until then is
    // finished and closed first. Raises platform::EInOutError.
    void Open(const std::string& fileName);
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& FileName() const { return name_; }
    // kind 0 rapid, 1 feed, 2 clockwise arc, 3 counter-clockwise arc, 4 drill
    // point, 5 thread pass. Lines: a1..a3 first point, a4..a6 second; arcs:
    // centre a1..a3, radius a4, start and end angle a5, a6 in radians.
    void WriteEntity(int kind, double a1, double a2, double a3, double a4, double a5, double a6);
    // Writes the trailer for good and closes the file.
    void Close();

    // A number as the file holds it: fixed point with twelve decimals.
    static std::string Number(double v);

private:
    void Put(const std::string& text);
    void PutPoint(double x, double y, double z);  // groups 10, 20, 30
    void Finish();
    std::string name_;
    std::FILE* file_ = nullptr;
    std::string pending_;
};

}  // namespace nv

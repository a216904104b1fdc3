#pragma once
// The dialogs of the box, polygon, copy, deskew and linearize commands. Each
// keeps its entries for the whole run; number fields are evaluated as
// expressions when left.
#include <string>

#include "workshop/core/workshop_constructions.h"

namespace nv {

// "Box - Coordinates".
class TGboxDlg {
public:
    bool Execute();
    TBoxSpec Spec() const;

private:
    std::string width_ = "6.0000", height_ = "4.0000", baseX_ = "0.0000", baseY_ = "0.0000", size_ = "0.0",
                angle_ = "0.0";
    int baseType_ = 0, shape_ = 0;
};

// "Polygon Construction".
class TPolygondlg {
public:
    bool Execute();
    TPolygonSpec Spec() const;

private:
    int sides_ = 12, known_ = 0, describes_ = 0;
    std::string radius_ = "1.0000", flat_ = "1.0000", cx_ = "0.0000", cy_ = "0.0000";
};

// "Copy Geometry" or "Copy Tool Path".
class TCopydlg {
public:
    void SetCaption(const std::string& caption) { caption_ = caption; }
    bool Execute();
    TCopySpec Spec() const;

private:
    std::string caption_ = "Copy Geometry";
    int type_ = 0, copies_ = 1, columns_ = 1, rows_ = 1;
    std::string x_ = "0.0000", y_ = "0.0000", angle_ = "45.0";
    bool equally_ = false;
};

// "Deskew & Scale".
class TDeskewdlg {
public:
    bool Execute();
    TDeskewSpec Spec() const;
    int DeskewOption() const { return deskew_; }

private:
    int scale_ = 1, deskew_ = 1;
    std::string e1_ = "0.0", e2_ = "0.0";
};

// "Linearize Arcs".
class TLinarcsdlg {
public:
    bool Execute();
    double Tolerance() const;

private:
    std::string tolerance_ = "0.0001";
};

}  // namespace nv

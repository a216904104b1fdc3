#pragma once
// Rotating, mirroring, scaling and translating the tool path of a program in
// the XY, XZ or YZ plane, with absolute or incremental coordinates in and out.
// Motion blocks are rewritten in place: only their coordinate and arc-centre
// words change; the sequence number, comments, feeds, tool, offset and every
// other word stay where they stood.
#include <string>

#include "ncutil/core/nc_utility.h"

namespace nv {

enum class TTransformOp { Rotate = 0, Mirror = 1, Scale = 2, Translate = 3 };

struct TTransformOptions {
    TTransformOp Op = TTransformOp::Translate;
    // Rotate: centre V1, V2 and the angle V3 in degrees; Mirror: a point V1,
    // V2 of the line and its angle V3 in degrees; Scale: centre V1, V2 and
    // the factor V3; Translate: the offsets along X, Y and Z.
    double V1 = 0, V2 = 0, V3 = 0;
    int Plane = 1;  // 1 XY, 2 XZ, 3 YZ
    bool InputAbsolute = true, OutputAbsolute = true;
    bool StartPosition = false;
    double StartX = 0, StartY = 0, StartZ = 0;
};

// The refusal of the options, empty when they can run: incremental output or
// input needs a start position.
std::string TransformOptionsError(const TTransformOptions& options);

// ArcType is the machine's arc format (1..6, 0 none). A program the
// transform cannot write safely (an arc whose centre words cannot be
// rotated or mirrored in this format, canned cycles written incremental)
// raises an error and is left as it was.
TNcRunResult RotateScaleTranslate(TUiCustomEditor& editor, TNcProgress* progress, const TTransformOptions& options,
                                  const TNcConventions& conv, int arcType);

}  // namespace nv

#pragma once
#include "platform/base/exception.h"

namespace nv {

// A refused geometry request: a distance or tolerance that is not a positive
// finite number, or a size beyond an explicit limit.
class EGeometryError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

}  // namespace nv

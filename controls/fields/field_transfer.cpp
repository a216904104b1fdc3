#include "controls/fields/field_transfer.h"

#include <algorithm>
#include <cstring>

#include "controls/fields/field_value.h"
#include "platform/base/number_format.h"

namespace nv {

int32_t LoadLongValue(uint8_t type, const uint8_t* b) {
    switch (type) {
        case 5: case 6: {
            uint16_t w;
            std::memcpy(&w, b, 2);
            return type == 5 ? int32_t(w) : int32_t(int16_t(w));
        }
        case 7: return b[0];
        case 8: return int8_t(b[0]);
        default: {
            int32_t v;
            std::memcpy(&v, b, 4);
            return v;
        }
    }
}

void StoreLongValue(uint8_t type, int32_t value, uint8_t* b) {
    const int size = type == 5 || type == 6 ? 2 : type == 7 || type == 8 ? 1 : 4;
    std::memcpy(b, &value, size_t(size));
}

long double LoadFloatValue(uint8_t type, const uint8_t* b) {
    if (type == 9 || type == 11) {
        double d;
        std::memcpy(&d, b, 8);
        return d;
    }
    if (type == 12) {
        float f;
        std::memcpy(&f, b, 4);
        return f;
    }
    if (type == 10) return FromExtendedBytes(b);
    int64_t i;
    std::memcpy(&i, b, 8);
    return (long double)i;
}

void StoreFloatValue(uint8_t type, long double v, uint8_t* b) {
    if (type == 9 || type == 11) {
        const double d = double(v);
        std::memcpy(b, &d, 8);
    } else if (type == 12) {
        const float f = float(v);
        std::memcpy(b, &f, 4);
    } else if (type == 10) {
        std::memcpy(b, ToExtendedBytes(v).data(), 10);
    } else {
        const int64_t i = platform::RoundHalfEven(double(v));
        std::memcpy(b, &i, 8);
    }
}

bool StepNumberWithin(long double v, long double lo, long double hi, long double step, double delta, bool wrap,
                      long double& result) {
    if ((delta < 0 && v <= lo) || (delta > 0 && v >= hi)) {
        if (!wrap) return false;
        result = delta < 0 ? hi : lo;
        return true;
    }
    result = std::clamp(v + step, lo, hi);
    return true;
}

}  // namespace nv

#include "geometry/nc_number_text.h"

#include <cmath>
#include <cstdio>

#include "platform/base/number_format.h"

namespace nv {

namespace {

std::string WholeDigits(double a) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::floor(a));
    return buf;
}

void StripTrailingZeros(std::string& s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
}

}  // namespace

std::string PostNumberText(int kind, int leading, int trailing, double value) {
    const bool negative = value < 0;
    double a = std::fabs(value);
    if (trailing < 0) trailing = 0;
    std::string frac = platform::FloatToStrF(a - std::floor(a), platform::FloatFormat::ffFixed, 18, trailing, '.');
    if (!frac.empty() && frac[0] == '1') {
        // The fraction rounds up to a whole unit.
        a = std::floor(a) + 1;
        frac = platform::FloatToStrF(0.0, platform::FloatFormat::ffFixed, 18, trailing, '.');
    }
    std::string intText = WholeDigits(a);
    std::string decText = trailing > 0 && frac.size() > 2 ? frac.substr(2) : "";
    auto pad = [&] {
        if (static_cast<int>(intText.size()) < leading)
            intText.insert(0, static_cast<size_t>(leading) - intText.size(), '0');
    };
    switch (kind) {
        case 1:
            decText = "." + decText;
            while (decText.size() > 1 && decText.back() == '0') decText.pop_back();
            if (intText == "0") intText.clear();
            if (intText.empty() && decText == ".") decText = "0";
            break;
        case 2:
            StripTrailingZeros(decText);
            pad();
            break;
        case 3:
            if (intText == "0") intText.clear();
            break;
        case 4:
        case 5: pad(); break;
        default: break;
    }
    if (negative) intText.insert(0, "-");
    if (kind == 5) {
        decText.clear();
        if (trailing == 0) intText = WholeDigits(a);
    }
    return intText + decText;
}

std::string PostRealText(bool strip, double value) {
    std::string s = platform::FloatToStrF(value, platform::FloatFormat::ffFixed, 18, 5, '.');
    if (strip) StripTrailingZeros(s);
    return s;
}

}  // namespace nv

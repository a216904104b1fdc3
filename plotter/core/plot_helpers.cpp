#include "plotter/core/plot_helpers.h"

#include <cmath>
#include <cstdio>

#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "shell/maths/expression_evaluator.h"
#include "shell/maths/wmathlib.h"

namespace nv {

std::string SolidsFileName = "ZVX2020.APT";

int32_t FileSizeOf(const std::string& fileName) {
    if (!platform::FileExists(fileName)) return -1;
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) return 0;
    std::fclose(f);
    int64_t size = platform::FileSize(fileName);
    if (size < 0) return 0;
    return size > INT32_MAX ? INT32_MAX : int32_t(size);
}

bool FileInUse(const std::string& fileName) {
    if (!platform::FileExists(fileName)) return false;
    std::FILE* f = std::fopen(fileName.c_str(), "r+b");
    if (!f) return true;
    std::fclose(f);
    return false;
}

std::string MinutesToHMS(double minutes) {
    if (!std::isfinite(minutes) || minutes < 0) minutes = 0;
    // A hundred million million hours and more (a feed near zero over a huge
    // move) show as that much: the parts stay whole numbers of their own.
    if (minutes > 6e15) minutes = 6e15;
    int64_t whole = platform::Trunc(platform::Int(minutes));
    int64_t h = whole / 60;
    double rest = minutes - 60.0 * double(h);
    int64_t m = platform::Trunc(platform::Int(rest));
    int64_t s = platform::Trunc(platform::Frac(rest) * 60);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)h, (long long)m, (long long)s);
    return buf;
}

void CopyWithCrLf(std::string& fileName) {
    std::string bytes;
    int code = 0;
    if (!platform::ReadFileBytes(fileName, bytes, &code))
        throw platform::EInOutError(platform::IoCodeText(code), code);
    if (bytes.find('\r') != std::string::npos) return;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (char ch : bytes) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    std::string target = fileName + ".TMP";
    if (!platform::WriteFileAtomic(target, out, &code)) throw platform::EInOutError(platform::IoCodeText(code), code);
    fileName = target;
}

void EmptyHook() {}

std::string InputNumberErrorText(const std::string& answer, int code, int position, std::string& marked) {
    const char* text;
    switch (code) {
        case 2: text = "Incorrect syntax"; break;
        case 3: text = "Illegal or missing parenthese"; break;
        case 4: text = "Incorrect real format"; break;
        case 5: text = "Illegal function"; break;
        case 6: text = "Result is undefined"; break;
        case 7: text = "Result is too large"; break;
        case 8: text = "Result is complex"; break;
        case 9: text = "Division by zero"; break;
        default: text = "Illegal character"; break;
    }
    size_t at = position > 0 ? size_t(position - 1) : 0;
    if (at > answer.size()) at = answer.size();
    marked = answer.substr(0, at) + " >>" + answer.substr(at);
    return std::string("Error in Expression      \r\r") + text + "\r\r" + marked;
}

bool InputNumber(TInputHost& host, const std::string& prompt, double& value, double defaultValue) {
    std::string text = platform::FloatToStrF(defaultValue, platform::FloatFormat::ffFixed, 15, 4, '.');
    // Each wrong answer is shown again for correction; the user ends the loop with OK or Cancel.
    for (;;) {
        if (!host.InputQuery("Input", prompt, text)) return false;
        std::string answer = text.empty() ? std::string("0.0") : text;
        UpperCaseInPlace(answer);
        int code = 0, position = 0;
        double v = EvaluateExpression(answer, code, position);
        if (code == 0) {
            value = v;
            return true;
        }
        std::string marked;
        host.Warning(InputNumberErrorText(answer, code, position, marked));
        text = marked;
    }
}

}  // namespace nv

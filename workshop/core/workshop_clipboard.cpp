#include "workshop/core/workshop_clipboard.h"

#include <cmath>
#include <numbers>

#include "shell/maths/wmathlib.h"
#include "workshop/core/workshop_model.h"

namespace nv {

void SelectionCentre(const TWorkshopModel& model, double& x, double& y) {
    const TWorkshopExtents e = model.Extents(true);
    x = e.Empty ? 0 : (e.XMin + e.XMax) / 2;
    y = e.Empty ? 0 : (e.YMin + e.YMax) / 2;
}

std::string WorkshopClipboardText(const TWorkshopModel& model) {
    double cx = 0, cy = 0;
    SelectionCentre(model, cx, cy);
    std::string text = WorkshopClipboardHeader;
    text += "\r\n";
    for (const tgEntity& e : model.Entities()) {
        if (!e.Selected()) continue;
        tgEntity copy = e;
        if (copy.IsDefined()) copy.Move(-cx, -cy, 0);
        text += copy.Description() + "\r\n";
    }
    return text;
}

bool ValueAfterKey(const std::string& key, const std::string& line, double& value) {
    value = 0;
    size_t at = 0;
    while ((at = line.find(key, at)) != std::string::npos) {
        if (at == 0 || line[at - 1] == ' ') break;
        ++at;
    }
    if (at == std::string::npos) return true;
    const size_t from = at + key.size();
    const size_t to = std::min(line.find(' ', from), line.size());
    const std::string word = line.substr(from, to - from);
    if (word.empty()) return true;
    if (word.size() > WorkshopClipboardMaxValueLength) return false;
    double v = 0;
    if (!TryEvaluateText(word, v, false) || !std::isfinite(v)) return false;
    value = v;
    return true;
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = text.find_first_of("\r\n", i);
        if (j == std::string::npos) {
            if (i < text.size()) lines.push_back(text.substr(i));
            break;
        }
        lines.push_back(text.substr(i, j - i));
        i = j + ((text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

}  // namespace

TClipboardParse ParseWorkshopClipboard(const std::string& text, std::vector<tgEntity>& entities, std::string& error) {
    entities.clear();
    error.clear();
    if (!StartsWith(text, WorkshopClipboardHeader)) return TClipboardParse::Foreign;
    if (text.size() > WorkshopClipboardMaxBytes) {
        error = "The clipboard geometry is too large to paste";
        return TClipboardParse::Malformed;
    }
    const std::vector<std::string> lines = Lines(text);
    if (lines.empty() || lines[0] != WorkshopClipboardHeader) return TClipboardParse::Foreign;
    std::vector<tgEntity> out;
    for (size_t n = 1; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const bool point = StartsWith(line, "Point"), isLine = StartsWith(line, "Line"), arc = StartsWith(line, "Arc");
        if (!point && !isLine && !arc) continue;
        if (out.size() >= WorkshopClipboardMaxEntities) {
            error = "The clipboard holds more than " + std::to_string(WorkshopClipboardMaxEntities) + " entities";
            return TClipboardParse::Malformed;
        }
        static const char* const keys[] = {"X", "Y", "Z", "XE", "YE", "ZE", "R", "SA", "FA"};
        double v[9] = {};
        for (int k = 0; k < 9; ++k) {
            if (!ValueAfterKey(keys[k], line, v[k])) {
                error = "Line " + std::to_string(n + 1) + " of the clipboard geometry has a bad " + keys[k] +
                        " value: " + line.substr(0, 80);
                return TClipboardParse::Malformed;
            }
        }
        tgEntity e;
        if (point) {
            e.SetPoint(v[0], v[1], v[2]);
        } else if (isLine) {
            e.SetLine(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else {
            constexpr double d = std::numbers::pi / 180.0;
            e.SetArc(v[0], v[1], v[2], v[6], v[7] * d, v[8] * d);
            e.SetCCW(line.find("CCW") != std::string::npos);
        }
        out.push_back(e);
    }
    entities = std::move(out);
    return TClipboardParse::Geometry;
}

}  // namespace nv

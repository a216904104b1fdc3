#include "plotter/solids_dialog.h"

#include "controls/misc/bound_dialog.h"
#include "platform/base/ini_file.h"
#include "platform/base/number_format.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

std::string Text(double v) { return platform::FloatToStrF(v, platform::FloatFormat::ffFixed, 18, 5, '.'); }

double Value(const std::string& text) {
    double v = 0;
    return TryEvaluateText(text, v, false) ? v : 0.0;
}

}  // namespace

void LoadStockSettings(const std::string& iniFile, TSolidStock& stock) {
    platform::IniFile ini(iniFile);
    stock.Turning = ini.ReadInteger("TA", "MTYPE", 0) == 1;
    for (int n = 1; n <= 7; ++n)
        stock.Edit[size_t(n)] = Value(ini.ReadString("TA", "EDIT" + std::to_string(n), n == 7 ? "0.5" : "0.0"));
}

void SaveStockSettings(const std::string& iniFile, const TSolidStock& stock) {
    platform::IniFile ini(iniFile);
    ini.WriteInteger("TA", "MTYPE", stock.Turning ? 1 : 0);
    for (int n = 1; n <= 7; ++n) ini.WriteString("TA", "EDIT" + std::to_string(n), Text(stock.Edit[size_t(n)]));
}

bool ShowSolidsVerification(TSolidStock& stock, const std::vector<TMotionRecord>& records) {
    int mode = stock.Turning ? 1 : 0;
    std::string texts[8];
    for (int n = 1; n <= 7; ++n) texts[n] = Text(stock.Edit[size_t(n)]);
    TBoundDialog d("Solids Verification");
    int page = d.AddPage("Stock");
    const int modeBox = d.AddCombo(page, "Verification Mode", {"Milling", "Turning"}, &mode);
    int ids[8] = {};
    for (int n = 1; n <= 7; ++n) {
        ids[n] = d.AddText(page, "Edit" + std::to_string(n), &texts[n]);
        d.SetControlExit(ids[n], [&d, id = ids[n]] { d.SetControlText(id, Text(Value(d.ControlText(id)))); });
    }
    static const char* const mill[8] = {"", "-X- Origin", "-Y- Origin", "-Z- Origin", "Length", "Width", "Height", "Offset"};
    static const char* const turn[8] = {"", "Face -Z-", "Length", "Diameter", "Length", "Width", "Height", "Offset"};
    // The labels and the fields in use follow the mode.
    auto layout = [&d, &ids, modeBox] {
        const bool turning = d.ControlText(modeBox) == "Turning";
        for (int n = 1; n <= 7; ++n) {
            d.SetControlCaption(ids[n], (turning ? turn : mill)[n]);
            d.SetControlEnabled(ids[n], !(turning && n >= 4 && n <= 6));
        }
    };
    d.OnEdited = layout;
    d.AddButton(page, "&Calculate Extents", [&] {
        TSolidStock s;
        s.Turning = d.ControlText(modeBox) == "Turning";
        for (int n = 1; n <= 7; ++n) s.Edit[size_t(n)] = Value(d.ControlText(ids[n]));
        CalculateSolidExtents(records, s);
        for (int n = 1; n <= 7; ++n) d.SetControlText(ids[n], Text(s.Edit[size_t(n)]));
    });
    d.Load();
    layout();
    if (d.Exec() != 1) return false;
    d.Store();
    stock.Turning = mode == 1;
    for (int n = 1; n <= 7; ++n) stock.Edit[size_t(n)] = Value(texts[n]);
    return true;
}

}  // namespace nv

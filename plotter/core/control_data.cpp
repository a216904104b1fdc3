#include "plotter/core/control_data.h"

#include <algorithm>
#include <cerrno>

#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/number_format.h"
#include "plotter/core/nc_errors.h"
#include "plotter/core/plot_helpers.h"
#include "plotter/core/plot_parameters.h"
#include "plotter/core/plot_state.h"

namespace nv {

namespace {

[[noreturn]] void ThrowIo(const std::string& what, const std::string& name) {
    int code = platform::ErrnoToIoCode(errno);
    throw platform::EInOutError(what + " \"" + name + "\": " + platform::IoCodeText(code), code);
}

std::string PadLeft(std::string_view text, size_t width) {
    std::string r;
    if (text.size() < width) r.assign(width - text.size(), ' ');
    r.append(text);
    return r;
}

const char* const CrLf = "\r\n";

}  // namespace

std::string ControlDataModeName(int mode) {
    // The error dialog's names, and the maximum-speed block's own.
    return mode == MmMaxRpm ? "Maxrpm" : ModeName(mode);
}

std::string FixedField(double value, int width, int decimals) {
    return PadLeft(platform::FloatToStrF(value, platform::FloatFormat::ffFixed, 18, decimals, '.'), size_t(width));
}

std::string ControlDataBlockLine(const TPlotState& s, std::string_view text, int mode) {
    std::string t;
    t.reserve(text.size());
    for (char ch : text) {
        if (ch == '\t') ch = ' ';
        if (ch == ' ' && !t.empty() && t.back() == ' ') continue;
        t += ch;
    }
    std::string line = t;
    const int length = int(t.size());
    if (length > 54) {
        line += " ";
        line += CrLf;
        line.append(57, ' ');
    }
    // The name ends in column 63, on the continuation line after long texts.
    line += length > 54 ? ControlDataModeName(mode) : PadLeft(ControlDataModeName(mode), size_t(63 - length));
    const int d = s.Metric ? 3 : 5;
    const int type = MachineKind(s);
    line += FixedField(s.X, 11, d);
    line += type >= kMachineMill && type <= kMachineFlame ? FixedField(s.Y, 11, d) : std::string(11, ' ');
    line += type == kMachineMill || type == kMachineLathe ? FixedField(s.Z, 11, d) : std::string(11, ' ');
    line += FixedField(s.SpindleSpeed, 9, 0);
    line += mode == MmRapid ? std::string("    Rapid") : FixedField(s.Feed, 9, 2);
    line += FixedField(s.ToolTime - s.TimeMark, 8, 3);
    line += FixedField(s.FinishedTime + s.ToolTime, 9, 2);
    line += CrLf;
    return line;
}

std::string ControlDataToolChangeLine(int tool) {
    return std::string(25, '>') + " Tool Change, Tool = " + PadLeft(platform::IntToStr(tool), 6) + " " +
           std::string(25, '<') + CrLf;
}

std::vector<TToolListEntry> ReportedTools(const TPlotState& s) {
    std::vector<TToolListEntry> tools = s.Tools;
    if (s.ToolTime > 0) {
        TToolListEntry e;
        e.ToolNumber = s.ToolNumber;
        e.Feed = s.Feed;
        e.Speed = s.SpindleSpeed;
        e.ToolTime = s.ToolTime;
        e.TotalTime = s.FinishedTime + s.ToolTime;
        if (tools.empty()) tools.resize(1);
        tools.push_back(e);
    }
    return tools;
}

bool ToolRowShown(const std::vector<TToolListEntry>& tools, size_t k) {
    return k >= 2 ? k < tools.size() : k == 1 && tools.size() > 1 && tools[1].ToolTime > 0;
}

std::string ProgramSummaryText(const TPlotState& s) {
    const std::string stars(132, '*'), indent(44, ' ');
    std::string r = " ";
    r += CrLf;
    r += stars + CrLf;
    r += CrLf + PadLeft("Program Summary", 72) + CrLf + CrLf;
    r += indent + "Tool     RPM     IPM   Tool Time    Total Time" + CrLf;
    r += indent + "----     ---     ---   ---- ----    ----- ----" + CrLf;
    const std::vector<TToolListEntry> tools = ReportedTools(s);
    for (size_t k = 1; k < tools.size(); ++k) {
        if (!ToolRowShown(tools, k)) continue;
        const TToolListEntry& e = tools[k];
        r += std::string(43, ' ') + PadLeft(platform::IntToStr(e.ToolNumber), 5) + FixedField(e.Speed, 8, 0) +
             FixedField(e.Feed, 8, 2) + FixedField(e.ToolTime, 12, 2) + FixedField(e.TotalTime, 14, 2) + CrLf;
    }
    r += indent + std::string(46, '=') + CrLf;
    const double factor = TPlotState::NearUnset(CostDeviation(s)) ? 1.0 : CostDeviation(s);
    r += CrLf + PadLeft("Total Machining Time = ", 70) + MinutesToHMS(s.FinishedTime + std::max(0.0, s.ToolTime)) + CrLf +
         PadLeft("Machining Cost =", 69) + FixedField(s.CostBase * factor, 9, 2) + " Dollars" + CrLf + CrLf;
    r += stars + CrLf;
    return r;
}

std::vector<std::vector<std::string>> ControlDataReportPages(std::string_view fileText, const std::string& fileName,
                                                             const std::string& machineName, bool metric,
                                                             const std::string& dateTime, int linesPerPage) {
    const std::string stars(132, '*');
    std::string machine = machineName;
    const size_t slash = machine.find_last_of("/\\:");
    if (slash != std::string::npos) machine.erase(0, slash + 1);
    std::vector<std::vector<std::string>> pages;
    auto header = [&] {
        std::vector<std::string> h;
        h.push_back(stars);
        h.push_back("File    : " + PadLeft(fileName, 15) + PadLeft(dateTime, 54) + PadLeft("Page", 20) +
                    PadLeft(platform::IntToStr(int64_t(pages.size() + 1)), 3));
        h.push_back("Machine : " + machine);
        h.push_back(PadLeft("Current  Current   Block    Total", 131));
        h.push_back("      Machine Control Data" + std::string(29, ' ') +
                    "  Mode        -X-        -Y-        -Z-      RPM      " + (metric ? "MPM" : "IPM") +
                    "     Time     Time");
        h.push_back(stars);
        h.push_back(" ");
        pages.push_back(std::move(h));
    };
    // A page holds the header and at least one line of the file.
    const size_t perPage = size_t(std::max(8, linesPerPage));
    header();
    size_t start = 0;
    while (start < fileText.size()) {
        size_t end = fileText.find('\n', start);
        std::string_view line = fileText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? fileText.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (pages.back().size() >= perPage) header();
        pages.back().emplace_back(line);
    }
    return pages;
}

TControlData::~TControlData() {
    if (file_) std::fclose(file_);
}

void TControlData::Create(const std::string& folder) {
    Delete();
    std::string name = platform::CreateTempFile("NCCODE", ".DAT", folder);
    if (name.empty())
        ThrowIo("Cannot create the control data file in", folder.empty() ? platform::PrivateTempFolder() : folder);
    name_ = name;
    file_ = std::fopen(name_.c_str(), "wb");
    if (!file_) ThrowIo("Cannot open the control data file", name_);
}

void TControlData::Recreate() {
    if (name_.empty()) return;
    if (file_) std::fclose(file_);
    file_ = std::fopen(name_.c_str(), "wb");
    if (!file_) ThrowIo("Cannot open the control data file", name_);
}

void TControlData::Write(std::string_view text) {
    if (!file_ || !Recording) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        ThrowIo("Cannot write the control data file", name_);
}

void TControlData::WriteBlockLine(const TPlotState& s, std::string_view text, int mode) {
    if (file_ && Recording) Write(ControlDataBlockLine(s, text, mode));
}

void TControlData::WriteToolChange(int tool) { Write(ControlDataToolChangeLine(tool)); }

void TControlData::WriteProgramSummary(const TPlotState& s) {
    if (!file_) return;
    const std::string text = ProgramSummaryText(s);
    const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    std::FILE* f = file_;
    file_ = nullptr;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) ThrowIo("Cannot write the control data file", name_);
}

void TControlData::ReopenForAppend() {
    if (file_ || name_.empty()) return;
    file_ = std::fopen(name_.c_str(), "ab");
    if (!file_) ThrowIo("Cannot open the control data file", name_);
}

std::string TControlData::Contents() {
    if (file_ && std::fflush(file_) != 0) ThrowIo("Cannot write the control data file", name_);
    std::string bytes;
    if (!name_.empty()) platform::ReadFileBytes(name_, bytes);
    return bytes;
}

void TControlData::Delete() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!name_.empty()) platform::DeleteFile(name_);
    name_.clear();
}

std::string DifText(const std::vector<TToolListEntry>& tools) {
    // The title row and the tool rows (0 for an empty list).
    size_t n = tools.size() > 1 ? 1 : 0;
    for (size_t k = 1; k < tools.size(); ++k) n += ToolRowShown(tools, k);
    std::string r;
    auto line = [&](std::string_view t) {
        r.append(t);
        r += CrLf;
    };
    line("TABLE"), line("0,1"), line("\"\"");
    line("VECTORS"), line("0,5"), line("\"\"");
    line("TUPLES"), line("0," + platform::IntToStr(int64_t(n))), line("\"\"");
    line("DATA"), line("0,0"), line("\"\"");
    line("-1,0"), line("BOT");
    for (const char* title : {"Tool", "RPM", "IPM", "Time", "Total"}) line("1,0"), line(std::string("\"") + title + "\"");
    auto number = [&](const std::string& v) { line("0," + v), line("V"); };
    for (size_t k = 1; k < tools.size(); ++k) {
        if (!ToolRowShown(tools, k)) continue;
        const TToolListEntry& e = tools[k];
        line("-1,0"), line("BOT");
        number(PadLeft(platform::IntToStr(e.ToolNumber), 6));
        number(FixedField(e.Speed, 6, 0));
        number(FixedField(e.Feed, 6, 2));
        number(FixedField(e.ToolTime, 6, 2));
        number(FixedField(e.TotalTime, 6, 2));
    }
    line("-1,0"), line("EOD");
    return r;
}

bool ExportDIF(const std::string& fileName, const std::vector<TToolListEntry>& tools, std::string& error) {
    int code = 0;
    if (platform::WriteFileAtomic(fileName, DifText(tools), &code)) return true;
    error = "Cannot write \"" + fileName + "\": " + platform::IoCodeText(code);
    return false;
}

}  // namespace nv

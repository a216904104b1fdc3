#pragma once
// The plot window's running text record of a plotted program (the control
// data): one line per executed block with its mode, the axis positions after
// it, speed, feed and the block and total times, tool-change marker lines,
// and the program summary of the tools, the machining time and the cost.
// Also the DIF export of the tool times for spreadsheets.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace nv {

class TPlotState;
struct TToolListEntry;

// The six-character name of a motion mode in the control data ("Rapid ",
// "Linear", ..); six blanks for modes without a name.
std::string ControlDataModeName(int mode);
// Fixed-point text right-aligned in a field of the width (a wider number is
// written in full).
std::string FixedField(double value, int width, int decimals);

// One block line (with its CR LF): the text with tabs as blanks and runs of
// blanks reduced to one, a continuation line after 54 characters, the mode
// name ending in column 63, X, Y, Z as the machine type has them, the spindle
// speed, the feed ("Rapid" for rapid blocks), the block time and the total.
std::string ControlDataBlockLine(const TPlotState& s, std::string_view text, int mode);
std::string ControlDataToolChangeLine(int tool);
// The tool list as the reports show it: the state's list and, in the middle
// of a run, a last entry for the current tool with the time it has taken so
// far (its total including that time).
std::vector<TToolListEntry> ReportedTools(const TPlotState& s);
// Whether the reports give entry k of a tool list a row: every entry after
// the reset marker, the first stretch (before any tool change) only when it
// took time, so that a program without tool changes shows its tool.
bool ToolRowShown(const std::vector<TToolListEntry>& tools, size_t k);
// The summary rows of the reported tools, the total time as
// hours:minutes:seconds and the cost (cost base times PVR8).
std::string ProgramSummaryText(const TPlotState& s);

// The printed control-data report, page by page: each page starts with the
// header (the star line; "File    : " with the file name, the date and time
// and the page number; the machine without its folder; the column titles in
// the feed unit) and holds as many of the file's lines as fit.
std::vector<std::vector<std::string>> ControlDataReportPages(std::string_view fileText, const std::string& fileName,
                                                             const std::string& machineName, bool metric,
                                                             const std::string& dateTime, int linesPerPage);

class TControlData {
public:
    TControlData() = default;
    ~TControlData();
    TControlData(const TControlData&) = delete;
    TControlData& operator=(const TControlData&) = delete;

    // A new empty file "NCCODE<unique>.DAT" in the folder (the program's
    // private temporary folder when empty), open for writing.
    void Create(const std::string& folder = "");
    // Empties the file and opens it again (a new run).
    void Recreate();
    const std::string& FileName() const { return name_; }
    bool IsOpen() const { return file_ != nullptr; }
    // Lines are written only while this is on.
    bool Recording = true;

    // The writers do nothing while the file is closed or recording is off.
    void WriteBlockLine(const TPlotState& s, std::string_view text, int mode);
    void WriteToolChange(int tool);
    // Appends the summary and closes the file (also when a write fails).
    void WriteProgramSummary(const TPlotState& s);
    // Opens the file again for appending (after a print or a summary).
    void ReopenForAppend();
    // The whole file as it stands (written out first).
    std::string Contents();
    // Closes and deletes the file.
    void Delete();

private:
    void Write(std::string_view text);
    std::string name_;
    std::FILE* file_ = nullptr;
};

// The tool list as a DIF table: the header, the title row "Tool", "RPM",
// "IPM", "Time", "Total" and one row for every entry ToolRowShown gives one
// (tools[0] is the reset marker, tools[1] the stretch before the first tool
// change). Lines end in CR LF.
std::string DifText(const std::vector<TToolListEntry>& tools);
// Writes the DIF text atomically; false with the system's message on failure.
bool ExportDIF(const std::string& fileName, const std::vector<TToolListEntry>& tools, std::string& error);

}  // namespace nv

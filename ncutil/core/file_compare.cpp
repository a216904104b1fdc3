#include "ncutil/core/file_compare.h"

#include <algorithm>
#include <cmath>

#include "platform/base/datetime.h"
#include "platform/base/exception.h"
#include "platform/base/files.h"
#include "platform/base/ini_file.h"
#include "platform/base/number_format.h"
#include "platform/base/strings.h"

namespace nv {

namespace {

std::string Fixed1(double v) { return platform::ExactFixed(v, 1); }

std::string PadLeft(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::string TFileInfo::Name() const { return platform::ExtractFileName(path_); }
std::string TFileInfo::Folder() const { return platform::ExtractFilePath(path_); }
bool TFileInfo::Exists() const { return !path_.empty() && platform::FileSize(path_) >= 0; }

double TFileInfo::FileDate() const {
    double d = 0;
    return !path_.empty() && platform::FileAge(path_, d) ? d : 0;
}

std::string TFileInfo::DateText() const {
    const double d = FileDate();
    if (d == 0) return "DATE UNKNOWN";
    try {
        return platform::FormatDateTime("dd-mmm-yyyy hh:mm:ss", d);
    } catch (const platform::Exception&) {
        return "BAD FILE DATE";
    }
}

std::string TFileInfo::Describe() const {
    if (FileDate() == 0) return {};
    platform::TFileAttributes a;
    platform::GetFileAttributes(path_, a);
    // Linux keeps no archive mark: its place stays '-'.
    std::string letters = "----";
    if (a.ReadOnly) letters[0] = 'R';
    if (a.System) letters[2] = 'S';
    if (a.Hidden) letters[3] = 'H';
    return PadLeft(Name(), 12) + "  Size: " + PadLeft(GroupedNumber(platform::FileSize(path_)), 6) +
           "  Date: " + DateText() + "  " + letters;
}

std::string FormatAge(double days) {
    if (days >= 1) return Fixed1(days) + " days";
    const double hours = days * 24;
    if (hours >= 1) return Fixed1(hours) + " hours";
    return Fixed1(hours * 60) + " minutes";
}

// ---- options -------------------------------------------------------------------

std::string FileCompareOptionsPath() {
    return platform::IncludeTrailingPathDelimiter(platform::ConfigFolder()) + "FileCompare.INI";
}

TFileCompareOptions LoadFileCompareOptions(const std::string& path) {
    platform::IniFile ini(path);
    TFileCompareOptions o;
    o.Source1Path = ini.ReadString("Source Paths", "Source1 Path", "");
    o.Source2Path = ini.ReadString("Source Paths", "Source2 Path", "");
    o.CaseSensitive = ini.ReadBool("Match Options", "Case Sensitive", false);
    o.ExcludeLeading = ini.ReadBool("Match Options", "Exclude Leading Whitespace", false);
    // A damaged file gives an index the lists do not have: the default then.
    auto index = [](int v) { return v >= 0 && v <= 2 ? v : 0; };
    o.DisplayMatches = index(ini.ReadInteger("Output Options", "Display Matches", 0));
    o.DisplayDifferences = index(ini.ReadInteger("Output Options", "Display Differences", 0));
    o.LabelBlankLines = ini.ReadBool("Output Options", "Label Blank Lines", false);
    o.DeleteCreatedFiles = ini.ReadBool("File Options", "Delete Created Files", false);
    return o;
}

bool SaveFileCompareOptions(const std::string& path, const TFileCompareOptions& o) {
    platform::IniFile ini(path);
    platform::IniDocument doc = ini.Load();
    doc.Set("Source Paths", "Source1 Path", o.Source1Path);
    doc.Set("Source Paths", "Source2 Path", o.Source2Path);
    doc.Set("Match Options", "Case Sensitive", o.CaseSensitive ? "1" : "0");
    doc.Set("Match Options", "Exclude Leading Whitespace", o.ExcludeLeading ? "1" : "0");
    doc.Set("Output Options", "Display Matches", std::to_string(o.DisplayMatches));
    doc.Set("Output Options", "Display Differences", std::to_string(o.DisplayDifferences));
    doc.Set("Output Options", "Label Blank Lines", o.LabelBlankLines ? "1" : "0");
    doc.Set("File Options", "Delete Created Files", o.DeleteCreatedFiles ? "1" : "0");
    try {
        ini.Save(doc);
    } catch (const platform::Exception&) {
        return false;
    }
    return true;
}

// ---- the pair and the comparison ------------------------------------------------

std::string TFileCompare::Refusal(const std::string& path) {
    const std::string ext = Lower(platform::ExtractFileExt(path));
    if (!ext.empty() && std::string(".dcu.exe.res.obj.dll.bmp.ico").find(ext) != std::string::npos)
        return "Non-ASCII Files can't be analyzed.\r(in this version)";
    return {};
}

void TFileCompare::Prepare(const std::string& a, const std::string& b) {
    for (const std::string* p : {&a, &b}) {
        std::string refusal = Refusal(*p);
        if (!refusal.empty()) throw platform::Exception(refusal);
    }
    file1_ = a;
    file2_ = b;
    // File 1 is always the newer ("current") file.
    if (TFileInfo(file1_).FileDate() < TFileInfo(file2_).FileDate()) std::swap(file1_, file2_);
    compared_ = false;
    rows_.clear();
    result_ = {};
    message_.clear();
}

void TFileCompare::Clear() {
    file1_.clear();
    file2_.clear();
    compared_ = false;
    rows_.clear();
    result_ = {};
    message_.clear();
}

TFileCompare::TOutcome TFileCompare::Run(const TFileCompareOptions& options,
                                         const std::function<bool(int, int)>& progress) {
    compared_ = false;
    source1_.LoadFile(file1_);
    source2_.LoadFile(file2_);
    if (source1_.Count() == 0 || source2_.Count() == 0) return TOutcome::Empty;
    options_ = options;
    TCompareOptions o;
    o.ExcludeLeading = options.ExcludeLeading;
    o.CaseSensitive = options.CaseSensitive;
    o.AllMatches = options.DisplayMatches == 1;
    o.AdjacentMatches = options.DisplayMatches == 2;
    o.LabelBlankLines = options.LabelBlankLines;
    result_ = CompareSources(source1_, source2_, o, progress);
    if (result_.Cancelled) {
        rows_.clear();
        return TOutcome::Cancelled;
    }
    const auto lines = static_cast<TDiffLines>(options.DisplayDifferences);
    rows_ = ReportRows(result_, lines);
    message_ = ResultMessage(result_, rows_, lines, o);
    compared_ = true;
    return TOutcome::Done;
}

std::vector<std::string> TFileCompare::FileInformation() const {
    const TFileInfo current(file1_), previous(file2_);
    std::vector<std::string> s = {"File Information:"};
    if (current.Name() != previous.Name())
        s.push_back(current.Name() + " compared to " + previous.Name());
    else
        s.push_back(current.Name() + (current.Folder() != previous.Folder() ? " Files are in different directories."
                                                                            : " File is compared to itself?"));
    const double d = current.FileDate() - previous.FileDate();
    if (d > 0) s.push_back(current.Name() + " is newer by " + FormatAge(d));
    else if (d == 0) s.push_back("Files have same date and time.");
    else s.push_back(current.Name() + " is older by " + FormatAge(-d));
    s.push_back(current.Describe());
    s.push_back("Current File Path: " + current.Folder());
    s.push_back(previous.Describe());
    s.push_back(current.Folder() != previous.Folder() ? "Previous File Path: " + previous.Folder()
                                                      : "Previous File Path is same");
    s.push_back("----");
    return s;
}

std::vector<std::string> TFileCompare::SummaryLines() const {
    std::vector<std::string> s = FileInformation();
    if (!compared_) return s;
    s.push_back(message_);
    for (std::string& line : SummaryStatistics(result_, source1_, source2_, TFileInfo(file1_).Name(),
                                               TFileInfo(file2_).Name()))
        s.push_back(std::move(line));
    return s;
}

std::string TFileCompare::DifferenceList(const std::string& stamp) const {
    const TFileInfo f1(file1_), f2(file2_);
    return DifferenceListText(rows_, stamp, file1_, f1.Describe(), file2_, f2.Describe(), AdjacentMatches());
}

std::vector<std::string> TFileCompare::Listing(int file) const {
    const TFileInfo info(file == 1 ? file1_ : file2_);
    const TSourceList& list = Source(file);
    std::vector<std::string> s = {info.Describe(), "Path: " + info.Folder(),
                                  "Lines in " + info.Name() + ": " + std::to_string(list.Count()),
                                  std::string(35, '-')};
    for (int i = 0; i < list.Count(); ++i) {
        std::string n = std::to_string(i + 1);
        s.push_back(PadLeft(n, 3) + ": " + std::string(list.Line(i)));
    }
    return s;
}

std::string CopiedRowsText(const std::vector<TReportRow>& rows, int top, int bottom) {
    if (rows.empty()) return {};
    top = std::clamp(top, 0, static_cast<int>(rows.size()) - 1);
    bottom = std::clamp(bottom, top, static_cast<int>(rows.size()) - 1);
    const TReportRow& a = rows[static_cast<size_t>(top)];
    const TReportRow& b = rows[static_cast<size_t>(bottom)];
    std::string out = "Lines:  " + a.Line1 + "/" + a.Line2 + " to " + b.Line1 + "/" + b.Line2 + "\r\n";
    for (int r = top; r <= bottom; ++r) out += rows[static_cast<size_t>(r)].Text + "\r\n";
    return out;
}

}  // namespace nv

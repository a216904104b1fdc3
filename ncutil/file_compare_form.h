#pragma once
// The file compare window: two programs picked (or dropped on it), compared
// line by line, their differences in a grid to step through, copy or cut,
// either file listed, the difference list saved or printed, and a summary
// report. It shows beside the other windows (modeless) and keeps its
// options in the per-user configuration folder.
#include <memory>
#include <string>
#include <vector>

#include "ncutil/core/file_compare.h"
#include "platform/base/drawing_types.h"

namespace nv {

namespace platform {
class TForm;
class TMenuItem;
class TPrintJob;
class TPrintSpooler;
}  // namespace platform

class TSummaryDlg;
class TTextGrid;

class TGridForm {
public:
    // optionsPath: the options file (FileCompareOptionsPath() for the program);
    // the difference list and the summary print through the spooler.
    TGridForm(std::string optionsPath, platform::TPrintSpooler& spooler);
    ~TGridForm();
    TGridForm(const TGridForm&) = delete;
    TGridForm& operator=(const TGridForm&) = delete;

    void Show();
    // The window's close: the options are written.
    void Close();
    bool Showing() const;

    // What the buttons and menu items do.
    void OpenFiles();
    void DropFiles(const std::vector<std::string>& files);
    void PrepareFiles(const std::string& a, const std::string& b);
    void CompareClick();
    void RunCompare();
    void ShowSummary();
    void Down();
    void Top();
    void Copy();
    void Cut();
    void SelectAll();
    // file 1 or 2 listed in the summary window with the selected row's line chosen.
    void FileView(int file);
    void SaveDifferenceList();
    void Print();

    // State 0 no files, 1 prepared, 2 comparing, 3 comparing for more than
    // CancelDelay ms (Cancel allowed), 4 done.
    int State() const { return state_; }
    static constexpr unsigned DefaultCancelDelay = 3000;
    void SetCancelDelay(unsigned ms) { cancelDelay_ = ms; }
    const TFileCompareOptions& Options() const { return options_; }
    const TFileCompare& Compare() const { return compare_; }
    std::string StatusText() const;
    platform::TForm& Form();
    TSummaryDlg& Summary() { return *summary_; }
    TTextGrid& Grid() { return *grid_; }
    // The selected data rows (first and last), -1 when none.
    void SelectedRows(int& top, int& bottom) const;
    // A menu item by its caption (tests).
    platform::TMenuItem* MenuItem(const std::string& caption) const;

    struct Impl;

private:
    void SetCompareState(int state);
    void SetStatus(const std::string& text);
    void ShowRows();
    void SelectBlock(int fromRow);
    void SelectRows(int top, int bottom);
    bool Progress(int position, int total);
    void ReadOptionControls();
    void WriteList(const std::string& destination, bool toPrinter);

    std::string optionsPath_;
    platform::TPrintSpooler& spooler_;
    std::string pendingFirst_;  // a dropped file waiting for its partner
    TFileCompareOptions options_;
    TFileCompare compare_;
    int state_ = 0;
    unsigned cancelDelay_ = DefaultCancelDelay;
    bool cancelRequest_ = false;
    uint32_t runStart_ = 0, lastPump_ = 0;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<TSummaryDlg> summary_;
    std::unique_ptr<TTextGrid> grid_;
};

// The summary and listing window of the file compare.
class TSummaryDlg {
public:
    explicit TSummaryDlg(platform::TPrintSpooler& spooler);
    ~TSummaryDlg();
    void SetLines(const std::string& caption, const std::vector<std::string>& lines, const std::string& document);
    // Shows the lines with one of them selected (-1: none), modeless.
    void ShowLines(int selectedLine = -1);
    const std::vector<std::string>& Lines() const { return lines_; }
    std::string Caption() const;
    platform::TRect Bounds() const;
    const std::string& Document() const { return document_; }
    bool Showing() const;
    std::string MemoText() const;
    // "Summary as of: " and the time, two empty lines, the lines, a form feed when asked.
    std::string SummaryText(bool formFeed) const;
    void Save();
    void Print();
    void CopySelection();

    struct Impl;

private:
    platform::TPrintSpooler& spooler_;
    std::vector<std::string> lines_;
    std::string document_;
    std::unique_ptr<Impl> impl_;
};

// Lays text out on the job's pages in the print font: a line to each CR LF
// (or LF), down from the top margin, on to the next page past the bottom
// margin; a form feed starts a new page (one at the end only ends the last).
void LayOutPrintText(platform::TPrintJob& job, const std::string& text);
// Prints text on the system printer (PrinterSys) as the other windows print:
// laid out on a job handed to the spooler, which says lp's failure itself
// when it comes. False with the reason when the print file cannot be written.
bool PrintText(platform::TPrintSpooler& spooler, const std::string& title, const std::string& text,
               std::string& error);

}  // namespace nv

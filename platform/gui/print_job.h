#pragma once
// Printing: a job's pages are drawn on bitmaps at the job's resolution and
// written as one PDF file (the print-to-PDF printer); the system printer is
// reached by handing that file to the print spooler's client. Also the
// bitmap copies to the clipboard.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/canvas.h"
#include "platform/gui/font.h"

namespace nv::platform {

class TPrintJob {
public:
    // A letter-size page (8.5 x 11 in, or 11 x 8.5 landscape) at the resolution.
    explicit TPrintJob(const std::string& title, bool landscape = false, int pixelsPerInch = 150);
    const std::string& Title() const { return title_; }
    // The page being drawn.
    TCanvas& Canvas() { return pages_.back().Canvas(); }
    TBitmap& Page() { return pages_.back(); }
    int PageWidth() const { return width_; }
    int PageHeight() const { return height_; }
    int PixelsPerInch() const { return ppi_; }
    void NewPage();
    // Text kept as characters: the PDF holds it as text (a reader finds and
    // copies it), drawn in the font at the page's resolution over the page's
    // bitmap, at (x, y) as its top left. The bitmap itself does not get it.
    void TextOut(int x, int y, const std::string& text, const TFont& font);
    // The runs of a page (tests and previews).
    struct TTextRun {
        int X = 0, Y = 0;
        std::string Text;
        TFont Font;
    };
    const std::vector<TTextRun>& TextRunsAt(int index) const { return text_[size_t(index)]; }
    int PageCount() const { return int(pages_.size()); }
    const TBitmap& PageAt(int index) const { return pages_[size_t(index)]; }
    // The document as PDF bytes, one page per bitmap.
    std::string PdfBytes() const;
    // Writes the PDF atomically; false with the reason.
    bool SavePdf(const std::string& path, std::string& error) const;

private:
    std::string title_;
    int width_, height_, ppi_;
    std::vector<TBitmap> pages_;
    std::vector<std::vector<TTextRun>> text_;
};

// The printers the spooler knows ("lpstat -e"); empty when it cannot tell.
// It waits for lpstat (up to five seconds): the windows ask through
// TPrintSpooler::ListPrinters instead.
std::vector<std::string> SystemPrinterNames();

// Hands PDF files to the spooler's "lp" client on worker threads, so that
// the window goes on while lpstat and lp run (a busy or hung spooler never
// holds the message loop). done runs on the user-interface thread with the
// outcome (a failure's text ends with the first line lp wrote on stderr);
// the file is removed once lp has taken it when removeAfter is set. A
// printer name the spooler does not list prints on the default printer.
// The printer list is asked for the same way. The destructor waits for the
// work still running (each piece is bounded); answers that come after it
// are dropped.
class TPrintSpooler {
public:
    using Done = std::function<void(bool ok, const std::string& error)>;
    TPrintSpooler();
    ~TPrintSpooler();
    TPrintSpooler(const TPrintSpooler&) = delete;
    TPrintSpooler& operator=(const TPrintSpooler&) = delete;
    void Submit(const std::string& path, const std::string& printer, bool removeAfter, Done done);
    // A job to the system printer as the windows print: written to a print
    // file of the program's own temporary folder (named from prefix), handed
    // to lp and removed once lp has it; lp's failure is shown in an error box
    // when it comes (a box of its own: the window that printed may be gone).
    // False with the reason when the print file cannot be written.
    bool SubmitJob(const TPrintJob& job, const std::string& prefix, const std::string& printer, std::string& error);
    // The printers lpstat lists, handed to done on the user-interface thread
    // (empty when the spooler cannot tell).
    using Listed = std::function<void(const std::vector<std::string>& names)>;
    void ListPrinters(Listed done);
    // Submissions and printer lists not yet finished.
    int Running() const;

private:
    // work runs on a worker thread; what it returns runs on the UI thread.
    void Start(std::function<std::function<void()>()> work);
    struct State;
    std::shared_ptr<State> state_;
};

// A bitmap as PNG bytes, and back (false for bytes that are no picture).
std::string EncodePng(const TBitmap& bitmap);
bool DecodePng(const std::string& bytes, TBitmap& bitmap);
// The bitmap as JPEG bytes (empty when it cannot be encoded).
std::string EncodeJpeg(const TBitmap& bitmap);
// The bitmap on the clipboard as a picture.
void CopyBitmapToClipboard(const TBitmap& bitmap);

}  // namespace nv::platform

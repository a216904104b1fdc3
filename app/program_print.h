#pragma once
// Printing an NC program from the File menu: "pretty" pages in the print
// font with emphasis and framed page headers, or plain text lines with a
// margin of blanks, laid out on a print job that is saved as a PDF file or
// handed to the system spooler without holding the window.
#include <string>

#include "shell/core/shared_vars.h"

namespace nv {

namespace platform {
class TPrintJob;
class TPrintSpooler;
}  // namespace platform
class TUiCustomEditor;
class TEditorWindowModel;

struct TProgramPrintOptions {
    bool Pretty = true, Color = false, Headers = true;
    double MarginLeft = 1.0, MarginTop = 0.5, MarginBottom = 0.5;  // inches
    TFontSettings Font;
    int AlphaColor = 0, NonAlphaColor = 0, CommentColor = 0;
    std::string CommentStart = "(", CommentEnd = ")";
    // The header's date and time text ("c" format), fixed by tests.
    std::string DateTime;
};

// The options from the shared variables and the current machine's comment marks.
TProgramPrintOptions CurrentProgramPrintOptions();

// The header's size line: "     File Size : n Chars, f Feet, m Meters" with
// feet and metres right-aligned in five characters with one decimal.
std::string PrintSizeLine(int64_t bytes);

// Lays the whole program out on the job's pages; fileName is the editor's
// full file name (the header shows it whole, the plain header without folder).
void PrintProgram(platform::TPrintJob& job, const TUiCustomEditor& editor, const std::string& fileName,
                  const TProgramPrintOptions& options);

// "&Print..." (pdf false: the system printer PrinterSys) and "Print to PDF
// File" (pdf true: a file chosen in the save dialog) for the window's program.
// Errors are reported in a box; the spooler's outcome arrives later.
void PrintProgramCommand(TEditorWindowModel& window, bool pdf, platform::TPrintSpooler& spooler);

}  // namespace nv

#pragma once
// The print dialog of the windows that print a page of their own: the job
// goes to the system printer (through the print spooler) or to a PDF file,
// and the job's delivery to the one chosen.
#include <string>

#include "platform/gui/print_job.h"

namespace nv {

// "Print": the two printers by name (a name left empty reads "System
// Printer" or "PDF File"), the system printer chosen at first. False when
// cancelled; pdf tells the choice otherwise.
bool ChoosePrinter(const std::string& systemPrinter, const std::string& pdfPrinter, bool& pdf);

// The finished job to the PDF file the save dialog names (pdf), or through
// the spooler to the system printer: the print file (named from prefix) is
// written here, lp runs on the spooler's worker (the window goes on
// meanwhile) and the file goes once lp has it; lp's failure is shown in an
// error box when it comes. True when written, handed over or cancelled in the
// save dialog; false with the reason when a file cannot be written.
bool DeliverPrintJob(const platform::TPrintJob& job, bool pdf, platform::TPrintSpooler& spooler,
                     const std::string& prefix, const std::string& systemPrinter, std::string& error);

}  // namespace nv

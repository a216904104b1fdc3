#include "controls/misc/print_choice.h"

#include "controls/misc/bound_dialog.h"
#include "platform/base/message_box.h"
#include "platform/gui/common_dialogs.h"

namespace nv {

using namespace platform;

bool ChoosePrinter(const std::string& systemPrinter, const std::string& pdfPrinter, bool& pdf) {
    bool sys = true, file = false;
    TBoundDialog d("Print");
    const int page = d.AddPage("Printer");
    const int group = d.AddGroup(page, "Select Printer");
    d.AddRadio(group, systemPrinter.empty() ? std::string("System Printer") : systemPrinter, &sys);
    d.AddRadio(group, pdfPrinter.empty() ? std::string("PDF File") : pdfPrinter, &file);
    d.Load();
    if (d.Exec() != mrOk) return false;
    d.Store();
    pdf = file;
    return true;
}

bool DeliverPrintJob(const TPrintJob& job, bool pdf, TPrintSpooler& spooler, const std::string& prefix,
                     const std::string& systemPrinter, std::string& error) {
    if (pdf) {
        std::string file;
        if (!SaveFileDialog("Print to PDF File", "", "PDF File|*.PDF", "PDF", "", file)) return true;
        return job.SavePdf(file, error);
    }
    // The system printer takes the same document through its spooler.
    return spooler.SubmitJob(job, prefix, systemPrinter, error);
}

}  // namespace nv

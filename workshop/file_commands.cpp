// The workshop's file commands on the window: New, Open DXF, DXF Symbol,
// Save DXF and the recent files through the headless file logic, with the
// window's file dialogs, the "DXF - Import" and "Symbol Placement" dialogs
// and the import status window; Print and Print To PDF of the view.
#include <memory>

#include "controls/fields/ui_menu_mru.h"
#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "platform/gui/common_dialogs.h"
#include "platform/gui/menu.h"
#include "platform/gui/print_job.h"
#include "shell/core/shared_vars.h"
#include "workshop/dxf_file_dialogs.h"
#include "workshop/dxf_stat_dlg.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_window.h"
#include "workshop/core/workshop_files.h"

namespace nv {

namespace {

using namespace platform;

constexpr const char* kDxfFilter = "DXF Files (*.DXF)|*.DXF;*.dxf|All Files (*.*)|*.*";

class WindowFileHost : public IWorkshopFileHost {
public:
    explicit WindowFileHost(TArtWorkshop& w) : w_(w) {}
    TDXFSET Import;
    TTMGinDlg Placement;

    std::optional<std::string> AskOpenDxf() override {
        std::vector<std::string> files;
        if (!OpenFilesDialog("Open DXF", folder_, kDxfFilter, "DXF", false, files) || files.empty()) return {};
        folder_ = ExistingFolderOf(files.front().substr(0, files.front().find_last_of('/') + 1));
        return files.front();
    }
    std::optional<std::string> AskSaveDxf(const std::string& proposed) override {
        std::string file;
        if (!SaveFileDialog("Save DXF", folder_, kDxfFilter, "DXF", proposed, file)) return {};
        return file;
    }
    bool AskImportSettings(TDxfImportSettings& settings) override { return Import.Execute(settings); }
    bool AskPlacement(TSymbolPlacement& placement) override {
        if (!Placement.Execute()) return false;
        placement = Placement.GetPlacement();
        return true;
    }
    TAnswer AskSaveChanges() override {
        const int a = MessageDlg(SaveChangesQuestion, MsgDlgType::mtConfirmation, mbYesNoCancel);
        return a == mrYes ? aYes : a == mrNo ? aNo : aCancel;
    }
    void ShowError(const std::string& text) override { MessageDlg(text, MsgDlgType::mtError, mbOK); }
    void AddRecentFile(const std::string& path) override {
        if (w_.RecentFiles().List().Add(path)) w_.SaveState();
    }
    void RemoveRecentFile(const std::string& path) override {
        w_.RecentFiles().List().Remove(path);
        w_.SaveState();
    }
    void ClearToolPath() override { w_.ToolPath().clear(); }
    IDxfImportStatus* ImportStatus() override {
        status_.FormShow();
        status_.Show();
        return &status_;
    }
    void CloseImportStatus() override { status_.Hide(); }
    void SetBusy(bool on) override { w_.SetBusy(on); }
    void DefaultView() override {
        w_.View().Default();
        w_.ApplyView();
    }
    void ZoomExtents() override {
        w_.View().Extents(w_.Model());
        w_.ApplyView();
    }
    void Repaint() override { w_.Redraw(); }
    TDXFStatDlg& Status() { return status_; }

private:
    TArtWorkshop& w_;
    TDXFStatDlg status_;
    std::string folder_;
};

// Print and Print To PDF: the view on one page titled after the window.
void PrintWorkshop(TArtWorkshop& w, bool pdf) {
    const bool landscape = (pdf ? PrintPdfOrient : PrintSysOrient) == 1;
    TPrintJob job("Norvane 2020 : " + w.Caption(), landscape);
    w.PrintView(job);
    std::string error;
    if (pdf) {
        std::string file;
        if (!SaveFileDialog("Print To PDF", "", "PDF Files (*.PDF)|*.PDF;*.pdf", "PDF", "", file)) return;
        if (!job.SavePdf(file, error)) MessageDlg(error, MsgDlgType::mtError, mbOK);
        return;
    }
    // The system printer takes the same document through its spooler; the
    // window goes on while lp runs.
    if (!w.PrintSpooler().SubmitJob(job, "WORKSHOP", PrinterSys, error)) MessageDlg(error, MsgDlgType::mtError, mbOK);
}

}  // namespace

void RegisterWorkshopFileCommands(TArtWorkshop& window, TCommandRegistry& registry) {
    struct State {
        explicit State(TArtWorkshop& w) : host(w), files(w.Model(), host) {}
        WindowFileHost host;
        TWorkshopFiles files;
    };
    auto state = std::make_shared<State>(window);
    TArtWorkshop* w = &window;
    auto add = [&](const char* id, const char* menu, const char* caption, std::function<void()> run) -> TCommand& {
        TCommand c;
        c.Id = id;
        c.Menu = menu;
        c.Caption = caption;
        c.Run = [state, run = std::move(run)] { run(); };
        return registry.Register(std::move(c));
    };
    auto caption = [w, state] { w->SetCaption(state->files.Caption()); };
    TCommand& n = add("file.new", "&File", "&New", [w, state, caption] {
        w->ShowPrompt("");
        if (state->files.New()) caption();
    });
    n.Buttons.push_back({TCommandBar::ButtonBar, "", "New", "New File", 10});
    TCommand& open = add("file.open_dxf", "&File", "&Open DXF", [w, state, caption] {
        w->ShowPrompt("");
        if (state->files.OpenDxf()) caption();
        w->Redraw();
    });
    open.Buttons.push_back({TCommandBar::ButtonBar, "", "Open", "Open a DXF File", 11});
    TCommand& save = add("file.save_dxf", "&File", "&Save DXF", [state, caption] {
        if (state->files.SaveDxf()) caption();
    });
    save.Buttons.push_back({TCommandBar::ButtonBar, "", "Save", "Save a DXF File", 12});
    add("file.print", "&File", "Print", [w] { PrintWorkshop(*w, false); }).SeparatorBefore = true;
    add("file.print_pdf", "&File", "Print To PDF", [w] { PrintWorkshop(*w, true); });
    // The recent files fill this sub-menu themselves; a click opens the file
    // (which moves it to the top, or takes it off the list when it is gone).
    registry.Reserve("file.recent_files", "&File/Recent Files");
    window.OnMenusBuilt.push_back([w, state, caption] {
        w->RecentFiles().OnClick = [w, state, caption](TUiMenuMRU&, const std::string& name, TUiMRUClickAction&) {
            w->ShowPrompt("");
            if (state->files.OpenRecentFile(name)) caption();
            w->Redraw();
        };
    });
    add("insert.dxf_symbol", "&Insert", "&DXF Symbol", [w, state] {
        state->files.InsertSymbol();
        w->Redraw();
    });
}

}  // namespace nv

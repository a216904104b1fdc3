// The workshop's DXF file commands on the window: Open DXF, DXF Symbol and
// Save DXF through the headless file logic, with the window's file dialogs,
// the "DXF - Import" and "Symbol Placement" dialogs and the import status
// window.
#include <memory>

#include "platform/base/message_box.h"
#include "platform/gui/common_dialogs.h"
#include "workshop/forms/dxf_file_dialogs.h"
#include "workshop/forms/dxf_stat_dlg.h"
#include "workshop/forms/workshop_commands.h"
#include "workshop/forms/workshop_window.h"
#include "workshop/workshop_files.h"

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
    void AddRecentFile(const std::string&) override {}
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
    add("insert.dxf_symbol", "&Insert", "&DXF Symbol", [w, state] {
        state->files.InsertSymbol();
        w->Redraw();
    });
}

}  // namespace nv

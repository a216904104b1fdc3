// Insert > "EZ Geometry (Mill)" and "EZ Geometry (Lathe)": the easy-geometry
// window in its mode; on OK its profile goes into the drawing through a DXF
// file of the program's private temporary folder, opened without dialogs.
#include <memory>

#include "platform/base/files.h"
#include "platform/base/message_box.h"
#include "workshop/easy_geometry_dlg.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_window.h"
#include "workshop/core/workshop_files.h"

namespace nv {

namespace {

using namespace platform;

// What the quiet import needs of the window: errors, the busy cursor, the
// extents and a repaint.
class QuietImportHost : public IWorkshopFileHost {
public:
    explicit QuietImportHost(TArtWorkshop& w) : w_(w) {}
    std::optional<std::string> AskOpenDxf() override { return {}; }
    std::optional<std::string> AskSaveDxf(const std::string&) override { return {}; }
    bool AskImportSettings(TDxfImportSettings&) override { return false; }
    bool AskPlacement(TSymbolPlacement&) override { return false; }
    TAnswer AskSaveChanges() override { return aCancel; }
    void ShowError(const std::string& text) override { MessageDlg(text, MsgDlgType::mtError, mbOK); }
    void AddRecentFile(const std::string&) override {}
    void ClearToolPath() override {}
    void SetBusy(bool on) override { w_.SetBusy(on); }
    void ZoomExtents() override {
        w_.View().Extents(w_.Model());
        w_.ApplyView();
    }
    void Repaint() override { w_.Redraw(); }

private:
    TArtWorkshop& w_;
};

struct EasyGeometryState {
    explicit EasyGeometryState(TArtWorkshop& w) : host(w), files(w.Model(), host) {
        dialog.OnSend = [this](const std::vector<tgEntity>& elements) { return HandOver(elements); };
    }
    // The file is made new and exclusive (mode 0600) in the private folder,
    // so nothing else can stand in its place, and removed after the import.
    bool HandOver(const std::vector<tgEntity>& elements) {
        const std::string path = CreateTempFile("EZGEOM", ".DXF");
        int code = 0;
        if (path.empty() || !WriteFileAtomic(path, EzDxfText(elements), &code, 0600)) {
            if (!path.empty()) DeleteFile(path);
            MessageDlg("Cannot write the temporary drawing for the workshop", MsgDlgType::mtError, mbOK);
            return false;
        }
        const bool done = files.OpenDxfQuiet(path);
        DeleteFile(path);
        return done;
    }
    QuietImportHost host;
    TWorkshopFiles files;
    TEZgeomDlg dialog;
};

}  // namespace

void RegisterEasyGeometryCommands(TArtWorkshop& window, TCommandRegistry& registry) {
    auto state = std::make_shared<EasyGeometryState>(window);
    TArtWorkshop* w = &window;
    auto add = [&](const char* id, const char* caption, const char* button, const char* hint, int order, bool lathe) {
        TCommand c;
        c.Id = id;
        c.Menu = "&Insert";
        c.Caption = caption;
        c.Run = [state, w, lathe] {
            state->dialog.SetLatheMode(lathe);
            state->dialog.Execute();
            // The drawing counts as changed whichever way the window closed.
            w->Model().SetModified(true);
            w->Redraw();
        };
        c.Buttons.push_back({TCommandBar::ButtonBar, "", button, hint, order});
        registry.Register(std::move(c));
    };
    add("insert.ez_mill", "EZ Geometry (Mill)", "Mill", "EZ Geometry Milling", 30, false);
    add("insert.ez_lathe", "EZ Geometry (Lathe)", "Lathe", "EZ Geometry Lathe", 31, true);
}

}  // namespace nv

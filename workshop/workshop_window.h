#pragma once
// The geometry workshop window: the drawing shown through the drawing
// object, its view commands, the selection by pick and window, and the
// interactive services every workshop command uses (prompt, wait for a
// click or a pick, rubber bands). The commands live in the window's own
// command table; the geometry lives in the headless model.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/base/window_messages.h"
#include "geometry/tg_entity.h"
#include "platform/gui/canvas.h"
#include "platform/gui/component.h"
#include "plotter/core/rwindow.h"
#include "shell/core/command_registry.h"
#include "workshop/workshop_dialogs.h"
#include "workshop/core/workshop_model.h"
#include "workshop/core/workshop_view.h"

namespace nv {

namespace platform {
class TMainMenu;
class TPrintJob;
class TPrintSpooler;
class TMenuItem;
class TStatusBar;
class TToolBar;
class TPopupMenu;
}  // namespace platform

class TCanvasPlotSurface;
class TWorkshopDisplay;
class TPromptPanel;
class TUiIniFileStore;
class TUiMenuMRU;
class TUiComponentState;

class TArtWorkshop : public platform::TForm {
public:
    TArtWorkshop();
    ~TArtWorkshop() override;

    TWorkshopModel& Model() { return model_; }
    TWorkshopView& View() { return view_; }
    Trwindow& Drawing() { return *drawing_; }
    std::vector<tgEntity>& ToolPath() { return toolPath_; }
    const platform::TBitmap& Surface() const { return bitmap_; }
    platform::TWinControl& Display();
    TCommandRegistry& Commands() { return commands_; }
    // The menu item of a command (tests and the tool bar).
    platform::TMenuItem* Item(const std::string& id);

    // Runs a command of the window when its enabling rule allows it.
    bool RunCommand(const std::string& id);
    // Shows the window modally; the result is mrOk only after the tool path
    // was handed over.
    int Execute();
    // What showing the window does (layout, arc tolerance, Extents).
    void PrepareShow();
    // Asked before the window closes: true when it may close.
    bool CloseQuery();

    // Interactive services.
    void ShowPrompt(const std::string& text);
    std::string PromptText() const;
    bool WaitForPoint(double& x, double& y);
    bool WaitForPick(tgEntity& entity, int& index);
    bool PickEntity(int& index, bool toggle, double x, double y);
    bool DragRectangle(double& ax, double& ay, double& bx, double& by, bool anchorFromMouse);
    bool DragLine(double& ax, double& ay, double& bx, double& by, bool anchorFromMouse);
    bool DragCircle(double& radius, double cx, double cy);
    void DrawEntity(const tgEntity& e, platform::TColor colour);
    // Draws the view on the job's page as the display shows it (its window,
    // the axis, the drawing, the tool path and its tool images), without
    // selection marks.
    void PrintView(platform::TPrintJob& job);
    // The spooler that takes the system printer's jobs: the main window's
    // (nullptr: one of the window's own).
    void SetPrintSpooler(platform::TPrintSpooler* spooler) { spooler_ = spooler; }
    platform::TPrintSpooler& PrintSpooler();
    // Draws the whole drawing again.
    void Redraw();
    // "Entity Selection Mode": every wait ends as cancelled, drawing loops stop.
    void CancelMode();
    bool DrawingLoop() const { return drawingLoop_; }
    // A command waits for the mouse now, and what it waits for has not come.
    bool Waiting() const { return !waits_.empty() && !(*waits_.back())(); }
    void SetDrawingLoop(bool on) { drawingLoop_ = on; }
    void ClearCancel() { cancel_ = false; }
    std::string ReadoutText() const;
    // The world point of the last click (a pick's location).
    void LastClick(double& x, double& y) const {
        x = lastClickX_;
        y = lastClickY_;
    }
    void SetBusy(bool on) { busy_ = on; }
    // While set, selected entities are not painted: the optimisation's
    // preview shows its result in their place.
    void SetHideSelected(bool on) { hideSelected_ = on; }
    bool HideSelected() const { return hideSelected_; }
    // View > "Show Tool Image": circles of the tool's radius at the tool
    // path's end points (and arcs' start points). The radius is asked when
    // the picture is drawn: the tool-path dialog's value.
    void SetShowToolImage(bool on) { toolImage_ = on; }
    bool ShowToolImage() const { return toolImage_; }
    std::function<double()> ToolImageRadius;
    bool Cancelled() const { return cancel_; }
    // The pick distance in world units at the current zoom.
    double PickZoneWorld() const;
    bool AxisShown() const { return axis_; }
    void SetAxisShown(bool on) { axis_ = on; }
    // The drawing object's window from the view, then a repaint.
    void ApplyView();
    // Reports a command's message in its box.
    static void Report(const TWorkshopMessage& m);

    TGetCoordsDlg& CoordsDialog() { return coords_; }
    TPropeditdlg& PropertiesDialog() { return properties_; }
    TGetPolarDlg& PolarDialog() { return polar_; }
    TXhatchdlg& HatchDialog() { return hatch_; }
    TInfoDlg& InfoDialog() { return *info_; }

    // Run once the menus are built and the recent files are there.
    std::vector<std::function<void()>> OnMenusBuilt;
    // The sub-menu of a menu path ("&File/Recent Files"), nullptr when none.
    platform::TMenuItem* SubMenu(const std::string& path);
    // The items of the display's pop-up menu, in order.
    const std::vector<platform::TMenuItem*>& DisplayMenuItems() const { return popupItems_; }

    // The workshop's store (its INI file in the user's configuration
    // folder), its recent files ("UiMenuMRU1": twelve, in the "Recent Files"
    // menu) and the state saver that keeps them (section "TArtWorkshop").
    TUiIniFileStore& Store() { return *store_; }
    TUiMenuMRU& RecentFiles() { return *recent_; }
    TUiComponentState& StateSaver() { return *state_; }
    // Saves the kept state now (after each change of the recent files, so
    // that a later crash keeps it); a store that cannot be written is reported.
    void SaveState();

    // Runs the "Save DXF" command of the file commands when they are there;
    // true when the drawing is saved afterwards.
    bool SaveDrawing();

private:
    friend class TWorkshopDisplay;
    enum TBand { bandNone, bandRectangle, bandLine, bandCircle };
    void BuildMenus();
    void BuildMenu(platform::TMenuItem& menu, const std::string& path);
    void MenuOpening(const std::string& menu);
    void UpdateCommandStates();
    bool Drag(TBand shape, double& ax, double& ay, double& bx, double& by, bool anchorFromMouse);
    bool Wait(const std::function<bool()>& done);
    void MouseDown(int button, int x, int y, bool shift);
    void MouseMove(int x, int y);
    void MouseUp(int button, int x, int y);
    void PaintBand(platform::TCanvas& c);
    void Sized();
    void PrepareView();
    void Marks(const tgEntity& e);
    // The drawing and the tool path through a drawing object onto a surface.
    void PaintDrawing(Trwindow& w, TCanvasPlotSurface& c, bool marks);
    void PaintEntity(Trwindow& w, TCanvasPlotSurface& c, const tgEntity& e, platform::TColor colour, bool marks);

    TWorkshopModel model_;
    TWorkshopView view_;
    std::vector<tgEntity> toolPath_;
    std::unique_ptr<Trwindow> drawing_;
    platform::TBitmap bitmap_;
    std::unique_ptr<TCanvasPlotSurface> surface_;
    std::unique_ptr<TUiIniFileStore> store_;
    TCommandRegistry commands_;
    std::unique_ptr<platform::TMainMenu> menu_;
    std::vector<std::pair<std::string, platform::TMenuItem*>> items_;
    std::vector<std::pair<std::string, platform::TMenuItem*>> subMenus_;
    TUiMenuMRU* recent_ = nullptr;
    TUiComponentState* state_ = nullptr;
    std::unique_ptr<platform::TPopupMenu> popup_;
    // The display's pop-up: View items, and its own "Refresh" (held here).
    std::unique_ptr<platform::TMainMenu> popupOwn_;
    std::vector<platform::TMenuItem*> popupItems_;
    platform::TToolBar* toolBar_ = nullptr;
    platform::TStatusBar* statusBar_ = nullptr;
    TPromptPanel* prompt_ = nullptr;
    TWorkshopDisplay* display_ = nullptr;

    TGetCoordsDlg coords_;
    TPropeditdlg properties_;
    TGetPolarDlg polar_;
    TXhatchdlg hatch_;
    std::unique_ptr<TInfoDlg> info_;
    platform::TPrintSpooler* spooler_ = nullptr;
    std::unique_ptr<platform::TPrintSpooler> ownSpooler_;

    // Mouse and wait state.
    TBand band_ = bandNone;
    int anchorX_ = 0, anchorY_ = 0, endX_ = 0, endY_ = 0, bandRadius_ = 0;
    bool anchorFromMouse_ = true;
    bool mouseWentDown_ = false;
    bool buttonHeld_ = false;
    int lastButton_ = 0;  // 0 left, 1 right, 2 middle
    int mouseX_ = 0, mouseY_ = 0;
    double lastClickX_ = 0, lastClickY_ = 0;
    int pickedIndex_ = -1;
    bool waitingForPick_ = false;
    bool cancel_ = false;
    bool busy_ = false;
    bool hideSelected_ = false;
    bool toolImage_ = false;
    bool drawingLoop_ = false;
    bool readoutOff_ = true;
    bool shown_ = false;
    bool axis_ = false;
    bool panPosted_ = false;
    std::vector<const std::function<bool()>*> waits_;
};

}  // namespace nv

#pragma once
// The workshop's files without its window: New, Open DXF (a replacing or
// adding import), DXF Symbol (a placed insert), Save DXF (the drawing or its
// selection in the workshop's minimal DXF form) and the quiet import of the
// easy-geometry dialog. DXF drawings pass through the DXF reader in memory;
// its result is checked before anything is loaded, and a failed import
// leaves the drawing as it was. The window supplies the dialogs through the
// host interface.
#include <optional>
#include <string>
#include <vector>

#include "geometry/dxf_reader.h"
#include "geometry/tmg_file.h"
#include "workshop/core/workshop_model.h"

namespace nv {

inline constexpr const char* WorkshopCaption = "Geometry Workshop";
inline constexpr const char* SaveChangesQuestion = "Save Changes to Geometry";

// Where a symbol goes: moved to (X, Y) after turning by Angle degrees and
// scaling by Scale, both about the origin.
struct TSymbolPlacement {
    double X = 0, Y = 0, Angle = 0, Scale = 1;
};

// The values of the "DXF - Import" dialog, kept between uses.
struct TDxfImportSettings {
    std::string CutTol = "0.005";
    bool ArcFit = false;
    bool Replace = true;
};

// What the workshop window does for its file commands.
class IWorkshopFileHost {
public:
    enum TAnswer { aYes, aNo, aCancel };
    virtual ~IWorkshopFileHost() = default;
    // File dialogs: the chosen name, nothing when cancelled.
    virtual std::optional<std::string> AskOpenDxf() = 0;
    virtual std::optional<std::string> AskSaveDxf(const std::string& proposed) = 0;
    // "DXF - Import" and "Symbol Placement": false when not confirmed.
    virtual bool AskImportSettings(TDxfImportSettings& settings) = 0;
    virtual bool AskPlacement(TSymbolPlacement& placement) = 0;
    virtual TAnswer AskSaveChanges() = 0;
    virtual void ShowError(const std::string& text) = 0;
    virtual void AddRecentFile(const std::string& path) = 0;
    // A recent file that is gone leaves the list.
    virtual void RemoveRecentFile(const std::string&) {}
    virtual void ClearToolPath() = 0;
    // The import status window (may be null) and its closing.
    virtual IDxfImportStatus* ImportStatus() { return nullptr; }
    virtual void CloseImportStatus() {}
    virtual void SetBusy(bool) {}
    virtual void DefaultView() {}
    virtual void ZoomExtents() {}
    virtual void Repaint() {}
};

// Appends the records as entities (arcs counter-clockwise, angles from
// degrees), each scaled, turned and moved as the placement says.
void LoadTmgRecords(TWorkshopModel& model, const std::vector<TTmgRecord>& records, const TSymbolPlacement& placement = {});

// One entity's DXF lines, each ended by CR LF (nothing for a blank).
std::string WriteDXFEntity(const tgEntity& e);
// The selected entities (all of them when none is selected) as a DXF file.
std::string WorkshopDxfText(const TWorkshopModel& model);

class TWorkshopFiles {
public:
    TWorkshopFiles(TWorkshopModel& model, IWorkshopFileHost& host) : model_(model), host_(host) {}

    // The window's caption: "Geometry Workshop" or the current file's name.
    const std::string& Caption() const { return caption_; }
    TDxfImportSettings& Settings() { return settings_; }

    // Each returns false when it was cancelled or failed (the drawing then as it was).
    bool New();
    bool OpenDxf();
    // A file of the list of recent files: it moves to the top of the list,
    // then the import settings and the import. A file that no longer exists
    // is reported and taken off the list; the drawing stays.
    bool OpenRecentFile(const std::string& path);
    // The import settings, then the import.
    bool OpenDxfFile(const std::string& path);
    bool InsertSymbol();
    bool SaveDxf();
    // Without dialogs: added to the drawing, no arc fitting, tolerance 0.001.
    bool OpenDxfQuiet(const std::string& path);

private:
    // The records of the drawing, or nothing (with the error shown) when the import failed.
    std::optional<std::vector<TTmgRecord>> Import(const std::string& path, bool arcFit, double tolerance);

    TWorkshopModel& model_;
    IWorkshopFileHost& host_;
    TDxfImportSettings settings_;
    std::string caption_ = WorkshopCaption;
};

}  // namespace nv

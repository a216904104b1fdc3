#pragma once
// The "Easy Geometry" window: the table of moves with a drop-down list of
// the feature kinds and an entry column, the start point, the preview of
// the profile, the table's files, and the hand-over of the profile to the
// workshop when it closes with OK.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/table/combo_cell.h"
#include "platform/gui/canvas.h"
#include "workshop/core/easy_geometry.h"

namespace nv {

namespace platform {
class TForm;
class TEdit;
class TButton;
class TCheckBox;
class TGroupBox;
class TStaticText;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
}  // namespace platform

class TUiTable;
class TEzPreviewBox;

class TEZgeomDlg {
public:
    TEZgeomDlg();
    ~TEZgeomDlg();

    TEasyGeometry& Geometry() { return model_; }
    // The mode, its captions and list items; both start boxes "0.00000".
    void SetLatheMode(bool lathe);
    // Shows the window modally: mrOk once the profile was handed over.
    int Execute();
    // The window being shown modally now, if any (tests).
    static TEZgeomDlg* Shown();
    // What takes the profile on OK; false when it could not (the window
    // then stays open, nothing lost).
    std::function<bool(const std::vector<tgEntity>& elements)> OnSend;

    // The buttons and the file menu.
    void AddRow();
    void DeleteRow();
    void ShowProfile();
    void ClearAll();
    void SaveFile();
    void LoadFile();
    void Ok();
    void Cancel();

    // The profile of the last Show or OK, its preview window, and the line
    // below the table that tells of rows that could not be followed.
    const TEzBuild& Built() const { return built_; }
    const TEzWindow& Window() const { return window_; }
    std::string StatusText() const;

    platform::TForm& Form() { return *form_; }
    TUiTable& Table() { return *table_; }
    TUiTCComboBox& FeatureCell() { return *feature_; }
    platform::TEdit& FirstStart() { return *first_; }
    platform::TEdit& SecondStart() { return *second_; }
    platform::TEdit& Feed() { return *feed_; }
    platform::TGroupBox& FirstGroup() { return *firstGroup_; }
    platform::TGroupBox& SecondGroup() { return *secondGroup_; }
    platform::TCheckBox& ShowAxis() { return *axis_; }
    platform::TMenuItem& ViewAsText() { return *viewAsText_; }
    const platform::TBitmap& Preview() const { return bitmap_; }

private:
    void Build();
    void BuildTable();
    // Every row evaluated, the table repainted, the problems shown.
    void RowsChanged();
    // The table's edits taken into the rows (an open editor saves first).
    void TakeEdits();
    bool BuildProfile();
    void Redraw();
    void SetStatus(const std::string& text);
    std::vector<std::string> ErrorsOfRows();

    TEasyGeometry model_;
    std::unique_ptr<platform::TForm> form_;
    TUiTable* table_ = nullptr;
    TUiTCComboBox* feature_ = nullptr;
    platform::TEdit* first_ = nullptr;
    platform::TEdit* second_ = nullptr;
    platform::TEdit* feed_ = nullptr;
    platform::TGroupBox* firstGroup_ = nullptr;
    platform::TGroupBox* secondGroup_ = nullptr;
    platform::TCheckBox* axis_ = nullptr;
    platform::TStaticText* status_ = nullptr;
    TEzPreviewBox* preview_ = nullptr;
    std::unique_ptr<platform::TMainMenu> fileMenu_;
    std::unique_ptr<platform::TPopupMenu> popup_;
    platform::TMenuItem* viewAsText_ = nullptr;
    platform::TBitmap bitmap_;
    TEzBuild built_;
    TEzWindow window_;
    std::string folder_;
    // The cells' values as the table reads and writes them.
    std::array<TUiComboCellData, EzRowCount + 1> kinds_{};
    std::array<std::array<char, EzMaxTextLength + 1>, EzRowCount + 1> texts_{};
    std::array<std::array<char, 16>, 3> headings_{};
};

}  // namespace nv

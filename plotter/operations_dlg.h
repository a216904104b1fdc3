#pragma once
// "Machining Operations Manager": edits the operation table of one plot
// window. A notebook with the operation list (one grid row per slot), the
// details of the active row's operation and its tool shape with a live
// picture of the tool; a menu and a tool bar load and save operation files,
// renumber and delete operations and take operations from the history.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/canvas.h"
#include "plotter/core/operations_manager.h"

namespace nv::platform {
class TForm;
class TEdit;
class TComboBox;
class TCheckBox;
class TRadioButton;
class TStaticText;
class TToolBar;
class TToolButton;
class TMenuItem;
class TWinControl;
}  // namespace nv::platform

namespace nv {

class TUiNotebook;
class TUiTable;
class TUiTCNumericField;
class TToolPreviewBox;

class TOperationsdlg {
public:
    explicit TOperationsdlg(TOperationTable& table);
    ~TOperationsdlg();

    // Shows the dialog modally; the table holds the edits when it closes.
    int ShowModal();

    // The parts, for the plot window and the tests.
    platform::TForm& Form() { return *form_; }
    TUiTable& Grid() { return *grid_; }
    TUiNotebook& Notebook() { return *notebook_; }
    platform::TMenuItem* MenuItem(const std::string& caption) const;
    platform::TToolButton* ToolButton(const std::string& hint) const;
    // A Details or Tool Shape control by its label ("Tool Number", "Edp1"..).
    platform::TEdit* FieldEdit(const std::string& name) const;
    platform::TComboBox* ToolShapeBox() { return shape_; }
    platform::TComboBox* OperationTypeBox() { return opType_; }
    const platform::TBitmap& Preview() const;
    std::string PreviewCaption() const;
    // The grid's text of a cell (as painted).
    std::string CellText(int row, int col);

    // The commands of the menu and the tool bar.
    void RetrieveFile();
    void SaveFile();
    void Renumber();
    void DeleteCurrent();
    void DeleteAll();
    void SelectFromHistory();
    void RefreshToolPreview();

private:
    struct Row {
        char current[4];
        uint16_t number;
        uint8_t post;
        char description[81];
    };
    void Build();
    void BuildDetails(platform::TWinControl& page);
    void BuildToolShape(platform::TWinControl& page);
    void BuildGrid(platform::TWinControl& page);
    int ActiveSlot() const;
    TOperationRecord& ActiveRecord() { return table_.Slot(ActiveSlot()); }
    void ReadFields();
    void WriteFields();
    void ApplyDetailsLayout();
    bool Store();
    bool PageChange(int page);
    void FormShow();
    void FormClose();
    void Repaint();
    void FillRow(int slot);
    void RowEdited(int row, int col);
    void ValidateReal(platform::TEdit& e);
    void ErrorBox(const std::string& text);

    TOperationTable& table_;
    std::unique_ptr<platform::TForm> form_;
    TUiNotebook* notebook_ = nullptr;
    TUiTable* grid_ = nullptr;
    TUiTCNumericField* number_ = nullptr;
    std::array<Row, OperationSlots + 1> rows_{};
    std::array<char, 16> headings_[5]{};
    int previousPage_ = 0;
    int editedRow_ = -1;
    int16_t editedNumber_ = -1;
    TOperationFields fields_;
    TToolImage image_;
    // Details.
    platform::TEdit *opNumber_ = nullptr, *toolNumber_ = nullptr, *offsetNumber_ = nullptr, *fixtureOffset_ = nullptr,
                    *toolDiameter_ = nullptr, *stock_ = nullptr, *feed_ = nullptr, *speed_ = nullptr,
                    *cornerRadius_ = nullptr;
    std::array<platform::TEdit*, 3> descriptions_{};
    platform::TComboBox *opType_ = nullptr, *spindleRange_ = nullptr, *coolant_ = nullptr, *latheComp_ = nullptr;
    platform::TRadioButton *ipm_ = nullptr, *ipr_ = nullptr, *rpm_ = nullptr, *css_ = nullptr;
    platform::TCheckBox* forward_ = nullptr;
    platform::TStaticText *diameterLabel_ = nullptr, *placeLabel_ = nullptr;
    // Tool Shape.
    platform::TComboBox *shape_ = nullptr, *orientation_ = nullptr;
    platform::TStaticText* orientationLabel_ = nullptr;
    std::array<platform::TEdit*, 7> shapeEdits_{};
    std::array<platform::TStaticText*, 7> shapeLabels_{};
    platform::TStaticText* previewLabel_ = nullptr;
    TToolPreviewBox* preview_ = nullptr;
    platform::TToolBar* toolBar_ = nullptr;
    std::vector<platform::TToolButton*> toolButtons_;
    std::vector<platform::TMenuItem*> menuItems_;
};

}  // namespace nv

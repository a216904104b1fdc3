#pragma once
// The workshop's dialogs. Each keeps its entries for the whole run (the
// window creates them once); every number field is evaluated as an
// expression and rewritten with five decimals when it is left.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "geometry/tg_entity.h"
#include "workshop/core/entity_properties.h"

namespace nv {

namespace platform {
class TForm;
}

class TBoundDialog;

// "Coordinate Entry": the values of Move, Rotate and Scale.
class TGetCoordsDlg {
public:
    // X, Y, Z rows with their standard captions, the request text " ", values 0.
    void ResetFields();
    void SetMoveMode();    // reset, the Z row hidden
    void SetRotateMode();  // reset, Z caption "Rotation Angle"
    void SetScaleMode();   // reset, Z caption "New Scale"
    void SetValues(double x, double y, double z);
    void GetValues(double& x, double& y, double& z) const;
    void SetPrompt(const std::string& text) { prompt_ = text; }
    const std::string& Prompt() const { return prompt_; }
    const std::string& ThirdCaption() const { return third_; }
    bool ThirdVisible() const { return thirdVisible_; }
    // Modal; true for OK.
    bool Execute();

private:
    std::string prompt_ = " ";
    std::string third_ = "-Z- Coordinate";
    bool thirdVisible_ = true;
    std::array<std::string, 3> values_{"0.00000", "0.00000", "0.00000"};
};

// "Edit Entity Properties": one entity of its own that the fields edit.
class TPropeditdlg {
public:
    void SetEntity(const tgEntity& e) { model_.SetEntity(e); }
    void GetEntity(tgEntity& e) const { e = model_.Entity(); }
    const TEntityProperties& Properties() const { return model_; }
    bool Execute();

private:
    TEntityProperties model_;
};

// "Polar Coordinates": a start point, an angle and a distance.
class TGetPolarDlg {
public:
    void StartPoint(double& x, double& y) const;
    void EndPoint(double& x, double& y) const;
    void SetStart(double x, double y);
    double Angle() const;
    double Distance() const;
    bool SelectStartPoint() const { return selectStart_; }
    bool Execute();

private:
    std::string xs_ = "0.0", ys_ = "0.0", angle_ = "0.0", distance_ = "1.0";
    bool selectStart_ = false;
};

// "Cross Hatching": angle, distance and the end-point tolerance used.
class TXhatchdlg {
public:
    double GetAngle() const;
    double GetDistance() const;
    double GetTolerance() const;
    void SetTolerance(double tolerance);
    bool Execute();

private:
    std::string angle_ = "0.0", distance_ = "0.1", tolerance_ = "0.00010";
};

// "Information": a caption and fifteen values beside their labels, shown
// without blocking the workshop.
class TInfoDlg {
public:
    TInfoDlg();
    ~TInfoDlg();
    static const std::vector<std::string>& Labels();
    void SetCaption(const std::string& caption);
    // The labels read "Calculating" until the values arrive.
    void ShowCalculating();
    void ShowValues(const std::vector<std::string>& values);
    void Show();
    void Close();
    bool Visible() const;
    std::string Caption() const;
    std::string Value(int index) const;
    platform::TForm& Form();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A number field's text: the value with five decimals, or the text as it
// stands (with the evaluator's warning) when it is no number.
std::string EvaluatedFieldText(const std::string& text);
// The number a field holds; 0 when it holds none.
double FieldValue(const std::string& text);

}  // namespace nv

#pragma once
// The logic of the "Edit Entity Properties" dialog without its controls: the
// five fields of an entity's kind, the entity the fields describe, and the
// measures shown beneath them.
#include <array>
#include <string>

#include "geometry/tg_entity.h"

namespace nv {

// The dialog's kinds in radio-group order.
enum TPropertyKind { pkPoint = 0, pkLine = 1, pkArc = 2 };

struct TEntityFields {
    TPropertyKind Kind = pkPoint;
    // Edit1..Edit5: X, Y, (R), (XE or start angle), (YE or end angle).
    std::array<std::string, 5> Edit{"0.00000", "0.00000", "0.00000", "0.00000", "0.00000"};
    bool CounterClockwise = false;
};

// The kind of an entity in the dialog (a blank shows as a point).
TPropertyKind PropertyKindOf(const tgEntity& e);
// The captions of Label1..Label5 for a kind; "" where the row is hidden.
std::array<std::string, 5> PropertyCaptions(TPropertyKind kind);
// The fields showing e (numbers as FormatReal text, angles in degrees).
TEntityFields PropertyFieldsOf(const tgEntity& e);
// Writes the rows of e's kind (and the kind) into f; the other rows stay.
void FillPropertyFields(TEntityFields& f, const tgEntity& e);
// The entity the fields describe as `kind`, Z 0; a field that is no number
// reads 0. An arc made from another kind's fields is counter-clockwise only
// when the check box says so (the dialog sets it on a kind change).
tgEntity EntityFromFields(const TEntityFields& fields, TPropertyKind kind);

// Label6 and Label7 under the fields. An arc leaves Label6 as it was.
struct TEntityMeasures {
    bool ChangesLabel6 = true;
    std::string Label6, Label7;
};
TEntityMeasures PropertyMeasures(const tgEntity& e);

// The dialog's model: choosing a kind rebuilds the entity from the current
// fields, leaving a field stores the fields into the entity.
class TEntityProperties {
public:
    void SetEntity(const tgEntity& e);
    const tgEntity& Entity() const { return entity_; }
    const TEntityFields& Fields() const { return fields_; }
    void SetField(int index, const std::string& text) { fields_.Edit.at(static_cast<size_t>(index)) = text; }
    void SetCounterClockwise(bool on) { fields_.CounterClockwise = on; }
    // The fields as they stand become the entity (its kind kept).
    void StoreFields();
    // The entity becomes `kind` built from the fields, then the fields show it.
    void ChooseKind(TPropertyKind kind);
    const TEntityMeasures& Measures() const { return measures_; }

private:
    void Show();
    tgEntity entity_;
    TEntityFields fields_;
    TEntityMeasures measures_;
};

}  // namespace nv

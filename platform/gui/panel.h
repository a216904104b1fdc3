#pragma once
// A plain container: a background of its colour, an optional raised or
// sunken bevel, and, for a flow panel, its children placed side by side or
// one below the other at their natural sizes.
#include "platform/gui/component.h"

namespace nv::platform {

enum class TBevel { bvNone, bvRaised, bvLowered };
// fsLeftToRightWrap: left to right, going on in a further row where the
// panel is too narrow for its children at their natural widths (the panel
// aligned at the top or bottom then grows by the rows it needs).
enum class TFlowStyle { fsNone, fsLeftToRight, fsTopToBottom, fsLeftToRightWrap };

class TPanel : public TWinControl {
public:
    TPanel(TComponent* owner, TWinControl* parent);
    ~TPanel() override;
    void SetBevel(TBevel bevel);
    // The panel's own background colour (the parent's when never set).
    void SetPanelColor(TColor color);
    // Children added with FlowChild flow in this direction, kept at their
    // natural sizes (the space left over stays at the end).
    void SetFlow(TFlowStyle style, int spacing = 2);
    // A flexible space between flowed children.
    void AddFlowSpace();
    // Makes the panel the child's parent and adds it to the flow; a child
    // that was given a size (SetBounds) keeps at least that size.
    void FlowChild(TWinControl& child, int stretch = 0);

protected:
    // For containers on a toolkit widget of their own (the group box).
    TPanel(TComponent* owner, TWinControl* parent, void* widget);
};

}  // namespace nv::platform

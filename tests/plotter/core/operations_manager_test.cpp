// The operations manager's rules without its window: the pages' fields
// both ways, the layouts per shape, the preview, and the list commands.
#include <gtest/gtest.h>

#include "plotter/core/operations_manager.h"

namespace nv {
namespace {

TOperationRecord Op(int16_t number, float tool = 1, float offset = 0) {
    TOperationRecord r = OperationRecordTemplate;
    r.OpNumber = number;
    r.ToolNumber = tool;
    r.OffsetNumber = offset;
    return r;
}

TEST(OperationsManager, FieldsRoundTripForMillingAndTurning) {
    TOperationRecord mill = Op(20, 4, 4);
    mill.ToolDiameter = 0.5f;
    mill.CornerRadius = 0.1f;
    mill.ShapeParam1 = 2.0f;
    mill.Feed = 12.5f;
    mill.FeedMode = 2;
    mill.Speed = 1200;
    mill.SpindleMode = -2;
    mill.SpindleRange = 3;
    mill.Coolant = 3;
    mill.LatheComp = 3;  // "None"
    mill.HomeX = 1.25f, mill.HomeZ = 4.0f, mill.Reserved16 = 7.0f;
    mill.Description1 = "Roughing";
    mill.Reserved27 = 9.0f;
    TOperationFields f;
    ShowOperation(mill, f);
    EXPECT_EQ(f.OpNumber, "20");
    EXPECT_EQ(f.ToolDiameter, "0.50000");  // reals keep their trailing zeros
    EXPECT_EQ(f.Shape[0], "0.50000");
    EXPECT_EQ(f.Shape[2], "0.10000");       // an end mill's value 3 is its corner radius
    EXPECT_FALSE(f.Ipm);
    EXPECT_FALSE(f.Rpm);
    EXPECT_FALSE(f.Forward);
    EXPECT_EQ(f.SpindleRange, 2);
    EXPECT_EQ(f.Speed, "1200");
    TOperationRecord back = OperationRecordTemplate;
    back.Reserved27 = 9.0f;
    std::string error;
    ASSERT_TRUE(StoreOperation(f, back, error)) << error;
    unsigned char a[OperationRecordSize], b[OperationRecordSize];
    EncodeOperationRecord(mill, a);
    EncodeOperationRecord(back, b);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a), sizeof a), std::string(reinterpret_cast<char*>(b), sizeof b));

    // Turning: the radius is shown, twice it is stored; the Tool Shape
    // values are the record's seven.
    TOperationRecord lathe = Op(10, 12, 3);
    lathe.OpType = 0;
    lathe.ToolDiameter = 0.064f;
    lathe.ToolShape = 2;
    lathe.LatheComp = 4;
    lathe.ShapeParam1 = 80, lathe.ShapeParam4 = 0.032f, lathe.ShapeParam7 = 0.5f;
    ShowOperation(lathe, f);
    EXPECT_TRUE(f.Turning());
    EXPECT_EQ(f.ToolDiameter, "0.03200");
    EXPECT_EQ(f.Orientation, 3);
    EXPECT_EQ(f.Shape[0], "80.00000");
    EXPECT_EQ(DetailsLayout(f).PlaceLabel, "Lathe Comp Mode");
    f.ToolDiameter = "0.02";
    DetailsToToolShape(f);
    EXPECT_EQ(f.Shape[3], "0.02");
    ASSERT_TRUE(StoreOperation(f, lathe, error));
    EXPECT_FLOAT_EQ(lathe.ToolDiameter, 0.04f);
    EXPECT_FLOAT_EQ(lathe.ShapeParam4, 0.02f);

    // A corner radius larger than the radius is cut to it; a whole-number
    // field that holds none stops the store with the conversion message.
    ShowOperation(mill, f);
    f.Shape[2] = "0.4";
    f.CornerRadius = "0.4";
    f.ToolNumber = "T5";
    TOperationRecord partial = OperationRecordTemplate;
    EXPECT_FALSE(StoreOperation(f, partial, error));
    EXPECT_EQ(error, "'T5' is not a valid integer value");
    EXPECT_EQ(partial.OpNumber, 20);  // stored before the failing field
    f.ToolNumber = "5";
    f.ToolShape = 1;  // a drill: value 3 is its tip angle
    ASSERT_TRUE(StoreOperation(f, partial, error));
    EXPECT_FLOAT_EQ(partial.CornerRadius, 0.25f);
    EXPECT_FLOAT_EQ(partial.ShapeParam2, 0.4f);
    f.OpNumber = "65535";
    EXPECT_FALSE(StoreOperation(f, partial, error));
}

TEST(OperationsManager, ToolShapeLayoutsFollowTheShape) {
    struct Case {
        int shape;
        const char* labels[7];
        bool edits[7];
        const char* value1;  // forced value 1, or nullptr
    } cases[] = {
        {0, {"Tool Diameter", "Tool Length", "Tool Corner Radius"}, {1, 1, 1, 0, 0, 0, 0}, nullptr},
        {1, {"Drill Diameter", "Drill Length", "Drill Tip Angle"}, {1, 1, 1, 0, 0, 0, 0}, nullptr},
        {2, {"Included Angle", "Relief Angle", "Insert Extension", "Tool Radius", "Holder Length", "Holder Width",
             "Inscribed Circle"}, {1, 1, 1, 1, 1, 1, 1}, nullptr},
        {3, {"Included Angle"}, {0, 1, 1, 1, 1, 1, 1}, "90.0"},
        {4, {"Included Angle"}, {0, 1, 1, 1, 1, 1, 1}, "60.0"},
        {5, {"Included Angle", "Back Angle"}, {0, 1, 1, 1, 1, 1, 1}, "0.0"},
        {6, {"Insert Width", "Insert Tip Angle", "Insert Extension", "Tool Point Inset"}, {1, 1, 1, 1, 1, 1, 0},
         nullptr},
        {7, {"Insert Width", "", "Insert Extension", "Tool Radius"}, {1, 0, 1, 1, 1, 1, 0}, nullptr},
        {8, {"Drill Point Angle", "", "", "Drill Diameter", "Drill Length", "", ""}, {1, 0, 0, 1, 1, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        TOperationFields f;
        f.ToolShape = c.shape;
        f.Shape[0] = "45.0";
        const TToolShapeLayout l = ToolShapeLayout(f);
        for (int i = 0; i < 7; ++i) {
            if (c.labels[i]) {
                EXPECT_EQ(l.Label[size_t(i)], c.labels[i]) << c.shape << " label " << i + 1;
            }
            EXPECT_EQ(l.EditEnabled[size_t(i)], c.edits[i]) << c.shape << " edit " << i + 1;
        }
        EXPECT_EQ(l.OrientationEnabled, c.shape >= 2);
        EXPECT_EQ(f.Shape[0], c.value1 ? c.value1 : "45.0") << c.shape;
    }
}

TEST(OperationsManager, PreviewBuildsTheToolAndPutsHugeMillSizesBack) {
    TToolImage image;
    TOperationFields f;
    f.ToolShape = 0;
    f.Shape = {"600", "2.0", "0.0", "0", "0", "0", "0"};
    TToolPreview p = BuildToolPreview(f, image);
    // The diameter beyond 500 is put back in its field and the picture is of that tool.
    EXPECT_EQ(f.Shape[0], "1.0");
    EXPECT_TRUE(p.Perspective);
    EXPECT_DOUBLE_EQ(p.Xmin, -0.6);
    EXPECT_DOUBLE_EQ(p.Ymax, 2.2);
    EXPECT_GT(image.NextEntity(), 1);
    TToolImage expected;
    expected.BuildMillToolImage(0, 1.0, 0.0, 2.0, 0);
    ASSERT_EQ(image.NextEntity(), expected.NextEntity());
    EXPECT_DOUBLE_EQ(image.Entity(1).P1, expected.Entity(1).P1);
    // A square insert is built with its forced 90 degrees, flat.
    f.ToolShape = 3;
    f.Shape = {"35", "5", "0.2", "0.03", "6.0", "1.25", "0.5"};
    p = BuildToolPreview(f, image);
    EXPECT_EQ(f.Shape[0], "90.0");
    EXPECT_FALSE(p.Perspective);
    const double v[7] = {90, 5, 0.2, 0.03, 6.0, 1.25, 0.5};
    expected.ResetToolImage();
    expected.BuildLatheToolImage(1, 0, v);
    EXPECT_EQ(image.NextEntity(), expected.NextEntity());
    double x0, y0, x1, y1;
    expected.ToolImageExtents(x0, y0, x1, y1);
    EXPECT_DOUBLE_EQ(p.Xmax, x1);
}

TEST(OperationsManager, ListCommands) {
    TOperationTable t;
    // Renumbering 5, -1, 7 by 5 gives 5, (empty), 10; the current operation follows its slot.
    t.Slot(1) = Op(5);
    t.Slot(3) = Op(7);
    t.SetCurrentOperation(7);
    std::string error;
    ASSERT_TRUE(RenumberOperations(t, 5, error));
    EXPECT_EQ(t.Slot(1).OpNumber, 5);
    EXPECT_TRUE(t.Slot(2).Empty());
    EXPECT_EQ(t.Slot(3).OpNumber, 10);
    EXPECT_EQ(t.CurrentOperation(), 10);
    EXPECT_FALSE(RenumberOperations(t, 0, error));
    EXPECT_FALSE(RenumberOperations(t, 40000, error));
    EXPECT_EQ(t.Slot(3).OpNumber, 10);

    // A new row starts as a copy of the one above, one step on.
    t.ClearOperations();
    t.Slot(3) = Op(30, 3, 13);
    t.Slot(3).Description1 = "Finish";
    StartRowFromPrevious(t, 4);
    EXPECT_EQ(t.Slot(4).OpNumber, 40);
    EXPECT_FLOAT_EQ(t.Slot(4).ToolNumber, 4);
    EXPECT_FLOAT_EQ(t.Slot(4).OffsetNumber, 14);
    EXPECT_EQ(t.Slot(4).Description1, "Finish");
    StartRowFromPrevious(t, 4);  // a used row stays
    EXPECT_EQ(t.Slot(4).OpNumber, 40);

    // Delete Current: nothing without a current operation.
    t.SetCurrentOperation(NoOperation);
    EXPECT_FALSE(DeleteCurrentOperation(t));
    t.SetCurrentOperation(30);
    EXPECT_TRUE(DeleteCurrentOperation(t));
    EXPECT_EQ(t.Slot(1).OpNumber, 40);
    EXPECT_EQ(t.UsedCount(), 1);
    EXPECT_EQ(t.CurrentOperation(), NoOperation);

    // From the history: the first empty slot, ten on from the one before.
    TOperationRecord picked = Op(99, 8);
    int slot = 0;
    ASSERT_TRUE(PlaceOperation(t, picked, &slot));
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(t.Slot(2).OpNumber, 50);
    EXPECT_FLOAT_EQ(t.Slot(2).ToolNumber, 8);
    EXPECT_FALSE(PlaceOperation(t, OperationRecordTemplate));
    for (int n = 3; n <= OperationSlots; ++n) t.Slot(n) = Op(int16_t(n * 100));
    EXPECT_FALSE(PlaceOperation(t, picked));  // the table is full
}

}  // namespace
}  // namespace nv

// The coordinate readout window shows its widest figures whole.
#include "plotter/readout_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "plot_test_app.h"

namespace nv {
namespace {

TEST(ReadoutForm, TheWidestFiguresFitTheirLines) {
    test::PlotApp();
    TReadoutForm readout;
    readout.SetShown(true);
    TReadoutTexts t;
    t.X = "X -99999.9999";
    t.Y = "Y  12345.6789";
    t.TT = "TT -1234.5678";
    t.Tool = "Tool : 12";
    readout.Update(t);
    QApplication::processEvents();
    int lines = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowTitle() != "Coordinate Readout" || !top->isVisible()) continue;
        for (QLabel* l : top->findChildren<QLabel*>()) {
            if (l->text().isEmpty()) continue;
            ++lines;
            SCOPED_TRACE(l->text().toStdString());
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width());
            EXPECT_LE(l->fontMetrics().height(), l->height() + 2);
            EXPECT_TRUE(top->rect().contains(l->geometry().bottomRight() + l->parentWidget()->pos()));
        }
    }
    EXPECT_GE(lines, 4);
    readout.SetShown(false);
}

}  // namespace
}  // namespace nv

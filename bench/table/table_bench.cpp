// Pages through a table of 1,000,000 rows by 10 columns whose values come
// from OnGetCellData, each page painted: milliseconds per page at the top
// and at the bottom (their ratio shows whether a page costs what is visible
// or what the table holds).
//
//   bench_table [rows] [pages]   (pages timed at each end, default 500)
// Runs headless (the offscreen platform) unless QT_QPA_PLATFORM says otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/table/table_grid.h"
#include "controls/table/text_cells.h"
#include "platform/gui/application.h"

using namespace nv;
using namespace nv::platform;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Pages down `pages` times from `top`, each page painted; seconds a page.
double TimePages(TApplication& app, TUiTable& t, int top, int pages) {
    t.SetTopRow(top);
    app.ProcessMessages();
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < pages; ++k) {
        t.Perform(WM_VSCROLL, MakeWParam(SB_PAGEDOWN, 0));
        t.Update();
    }
    return Seconds(t0) / pages;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen", 1);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int pages = argc > 2 ? std::atoi(argv[2]) : 500;
    TApplication app(argc, argv);
    TForm form;
    new TUiController(&form);
    auto* table = new TUiTable(&form);
    table->SetParentControl(&form);
    auto* cell = new TUiTCString(&form);
    table->SetColCount(10);
    table->SetRowLimit(rows);
    for (int c = 0; c < 10; ++c) {
        table->Columns().Column(c)->SetDefaultCell(cell);
        table->Columns().Column(c)->SetWidth(78);
    }
    char value[41];
    table->OnGetCellData = [&](TComponent*, int r, int c, TUiCellDataPurpose, TUiCellData& d) {
        const std::string s = std::to_string(r) + ":" + std::to_string(c);
        value[0] = static_cast<char>(s.size());
        s.copy(value + 1, s.size());
        d = {value, sizeof value};
    };
    table->SetBounds(0, 0, 800, 600);
    form.SetBounds(0, 0, 800, 600);
    table->SetVisible(true);
    form.SetVisible(true);
    table->HandleNeeded();
    app.ProcessMessages();

    const int perPage = static_cast<int>(table->Layout().VisibleRows().size()) - 2;
    const double top = TimePages(app, *table, 1, pages);
    const double bottom = TimePages(app, *table, std::max(1, rows - (pages + 2) * perPage), pages);
    std::printf("table %d rows x 10 columns, about %d rows a page\n", rows, perPage);
    std::printf("page down at the top:    %7.3f ms a page\n", top * 1e3);
    std::printf("page down at the bottom: %7.3f ms a page (ratio to the top: %.2f)\n", bottom * 1e3, bottom / top);
    return 0;
}

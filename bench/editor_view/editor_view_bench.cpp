// Paints the NC editor control over a program of 1,000,000 lines: the time to
// repaint one page at line 500,000 (against one page at line 1, whose ratio
// shows whether painting costs what is visible or what is loaded), and the
// time to scroll through 10,000 pages with the scroll bar, each page painted.
//
//   bench_editor_view [lines] [pages]
// Runs headless (the offscreen platform) unless QT_QPA_PLATFORM says otherwise.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>

#include "editor/editor_control.h"
#include "platform/base/files.h"
#include "platform/gui/application.h"
#include "platform/gui/caret.h"

using namespace nv;
using namespace nv::platform;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string Generate(int lines) {
    std::string s;
    s.reserve(size_t(lines) * 34);
    char buf[96];
    for (int i = 1; i <= lines; ++i) {
        int n = std::snprintf(buf, sizeof buf, "N%d G01 X%d.%03d Y-%d.5\tF%d\r\n", i * 10, i % 997, i % 1000,
                              i % 313, 100 + i % 50);
        s.append(buf, size_t(n));
    }
    return s;
}

double TimePages(TUiTextFileEditorControl& ed, int top, int repeats) {
    ed.SetTopLine(top);
    ed.Repaint();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) ed.Repaint();
    return Seconds(t0) / repeats;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen", 1);
    int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    int pages = argc > 2 ? std::atoi(argv[2]) : 10000;
    TApplication app(argc, argv);
    SetCaretBlinking(false);

    std::string path = CreateTempFile("nvb", ".NC");
    if (path.empty() || !WriteFileAtomic(path, Generate(lines))) {
        std::fprintf(stderr, "cannot write the program\n");
        return 1;
    }

    TForm form;
    new TUiController(&form);
    auto* ed = new TUiTextFileEditorControl(&form);
    ed->SetParentControl(&form);
    ed->FixedFont().SetName("Liberation Mono");
    ed->FixedFont().SetSize(10);
    ed->SetBounds(0, 0, 800, 600);
    ed->SetVisible(true);
    form.SetBounds(0, 0, 800, 600);
    form.SetVisible(true);
    auto t0 = std::chrono::steady_clock::now();
    ed->LoadFromFile(path);
    double load = Seconds(t0);
    unlink(path.c_str());
    app.ProcessMessages();
    ed->SetFocus();
    app.ProcessMessages();

    const int middle = std::max(1, ed->LineCount() / 2);
    double first = TimePages(*ed, 1, 200);
    double mid = TimePages(*ed, middle, 200);
    std::printf("lines %d, page %d lines x %d columns, load %.3f s\n", ed->LineCount(), ed->VisibleLines(),
                ed->VisibleColumns(), load);
    std::printf("repaint one page at line 1:       %8.1f us\n", first * 1e6);
    std::printf("repaint one page at line %d: %8.1f us  (ratio to line 1: %.2f)\n", middle, mid * 1e6, mid / first);

    ed->SetTopLine(1);
    ed->Repaint();
    t0 = std::chrono::steady_clock::now();
    int done = 0;
    for (; done < pages; ++done) {
        if (ed->TopLine() >= ed->LineCount() - ed->VisibleLines()) ed->SetTopLine(1);
        ed->Perform(WM_VSCROLL, MakeWParam(SB_PAGEDOWN, 0));
        ed->Update();
    }
    double scroll = Seconds(t0);
    std::printf("scroll through %d pages:        %8.3f s  (%.1f us a page, %.2f x one repaint)\n", done, scroll,
                scroll / done * 1e6, (scroll / done) / mid);
    return 0;
}

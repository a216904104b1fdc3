// Paints the NC editor control over a program of 1,000,000 lines: the time to
// repaint one page at line 500,000 (against one page at line 1, whose ratio
// shows whether painting costs what is visible or what is loaded), the time
// to scroll through 10,000 pages with the scroll bar, each page painted, and
// Select All + Delete and its Undo with the view at the program's end, in the
// window (repaint included) against the same edit on the headless text model.
//
//   bench_editor_view [lines] [pages]
// Runs headless (the offscreen platform) unless QT_QPA_PLATFORM says otherwise.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>

#include "editor/core/text_file_editor.h"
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

struct EditTimes {
    double remove = 0, undo = 0;
};

// The edit and its undo; after each, settle lets the window repaint.
template <class Editor, class Settle>
EditTimes DeleteAllAndUndo(Editor& e, Settle settle) {
    EditTimes t;
    // As after Ctrl+End: the view shows the program's end.
    e.SetTopLine(e.LineCount());
    settle();
    auto t0 = std::chrono::steady_clock::now();
    e.SelectAll(true);
    e.DeleteSelection();
    settle();
    t.remove = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    e.Undo();
    settle();
    t.undo = Seconds(t0);
    return t;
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

    TUiTextFileEditor model;
    model.LoadFromFile(path);
    unlink(path.c_str());
    EditTimes headless = DeleteAllAndUndo(model, [] {});
    EditTimes shown = DeleteAllAndUndo(*ed, [&] {
        ed->Update();
        app.ProcessMessages();
    });
    std::printf("delete all: window %.3f s, model %.3f s, ratio %.2f\n", shown.remove, headless.remove,
                shown.remove / headless.remove);
    std::printf("its undo:   window %.3f s, model %.3f s, ratio %.2f\n", shown.undo, headless.undo,
                shown.undo / headless.undo);
    return 0;
}

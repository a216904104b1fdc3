// Select All + Delete and its Undo on a large program, in the visible editor
// control (repaint included) and, side by side, on the headless text model:
// their ratio shows what the window adds to the edit.
//
//   bench_delete_all [lines]
// Runs headless (the offscreen platform) unless QT_QPA_PLATFORM says otherwise.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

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
        int n = std::snprintf(buf, sizeof buf, "N%d G01 X%d.%03d Y-%d.5 F%d\r\n", i * 10, i % 997, i % 1000, i % 313,
                              100 + i % 50);
        s.append(buf, size_t(n));
    }
    return s;
}

struct Times {
    double remove = 0, undo = 0;
};

// The edit and its undo; after each, `settle` lets the window repaint.
template <class Editor, class Settle>
Times Run(Editor& e, Settle settle) {
    Times t;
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
    TApplication app(argc, argv);
    SetCaretBlinking(false);
    std::string path = CreateTempFile("nvb", ".NC");
    if (path.empty() || !WriteFileAtomic(path, Generate(lines))) {
        std::fprintf(stderr, "cannot write the program\n");
        return 1;
    }

    TUiTextFileEditor model;
    model.LoadFromFile(path);
    Times headless = Run(model, [] {});

    TForm form;
    new TUiController(&form);
    auto* ed = new TUiTextFileEditorControl(&form);
    ed->SetParentControl(&form);
    ed->SetBounds(0, 0, 1000, 700);
    ed->SetVisible(true);
    form.SetBounds(0, 0, 1000, 700);
    form.SetVisible(true);
    ed->LoadFromFile(path);
    unlink(path.c_str());
    app.ProcessMessages();
    ed->SetFocus();
    app.ProcessMessages();
    Times shown = Run(*ed, [&] {
        ed->Update();
        app.ProcessMessages();
    });
    std::printf("lines %d (%d after the undo)\n", lines, ed->LineCount());
    std::printf("delete all: window %.3f s, model %.3f s, ratio %.2f\n", shown.remove, headless.remove,
                shown.remove / headless.remove);
    std::printf("its undo:   window %.3f s, model %.3f s, ratio %.2f\n", shown.undo, headless.undo,
                shown.undo / headless.undo);
    return 0;
}

#pragma once
// A program, a plot state and an interpreter on a recording canvas, for tests.
#include <memory>
#include <string>
#include <vector>

#include "plotter/core/nc_interpreter.h"
#include "plotter/core/plot_state.h"
#include "plotter/core/rwindow.h"
#include "recording_canvas.h"
#include "tests/support/test_support.h"

namespace nv::test {

class Lines : public TProgramSource {
public:
    explicit Lines(const std::string& text = "") { Set(text); }
    // Lines end at CR LF, LF or CR.
    void Set(const std::string& text) {
        lines_.clear();
        size_t start = 0;
        while (start < text.size()) {
            size_t e = text.find_first_of("\r\n", start);
            if (e == std::string::npos) {
                lines_.push_back(text.substr(start));
                break;
            }
            lines_.push_back(text.substr(start, e - start));
            start = e + (text.compare(e, 2, "\r\n") == 0 ? 2 : 1);
        }
    }
    int LineCount() const override { return int(lines_.size()); }
    std::string_view Line(int n) const override { return lines_[size_t(n - 1)]; }

private:
    std::vector<std::string> lines_;
};

class ScriptedHost : public TInterpreterHost {
public:
    bool restart = false;
    int pumps = 0, questions = 0;
    std::function<void()> onPump;
    void PumpMessages() override {
        ++pumps;
        if (onPump) onPump();
    }
    bool AskRestart() override {
        ++questions;
        return restart;
    }
};

// A plot of a program: an operation for every tool so every move is recorded.
struct Plot {
    TempDir dir;
    TPlotState s;
    RecordingCanvas c;
    Trwindow w;
    Lines lines;
    ScriptedHost host;
    std::unique_ptr<TNcInterpreter> nc;

    explicit Plot(bool lathe = false) {
        if (lathe) {
            s.Params.PVI[1] = 2;
            s.Lathe = true;
        }
        s.Params.PVI[78] = 2;
        s.Settings.Skip = true;
        for (int t = 0; t < 20; ++t) {
            TOperationRecord& op = s.Operations.Slot(t + 1);
            op.OpNumber = int16_t(t + 1);
            op.ToolNumber = float(t);
        }
        s.Motion.Create(dir.Path());
        w.Reset(c);
        w.SetAspect(800, 600);
        w.SetWindow(-50, -50, 50, 50);
        w.SetViewport(c);
        nc = std::make_unique<TNcInterpreter>(s, w, c, lines, host);
    }
    void Run(const std::string& program) {
        lines.Set(program);
        nc->ResetInterpreter();
        nc->RunProgram();
    }
    std::vector<TMotionRecord> Records() {
        s.Motion.Flush();
        std::vector<TMotionRecord> r;
        std::string error;
        ReadMotionFile(s.Motion.FileName(), r, error);
        return r;
    }
};

}  // namespace nv::test

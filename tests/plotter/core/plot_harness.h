#pragma once
// A program, a plot state and an interpreter on a recording canvas, for tests.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/files.h"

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
    bool restart = false, ok = true, yes = false;
    int pumps = 0, questions = 0;
    std::vector<std::string> messages;  // boxes and questions, in order
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskOkCancel(const std::string& text) override {
        messages.push_back(text);
        return ok;
    }
    bool AskYesNo(const std::string& text) override {
        messages.push_back(text);
        return yes;
    }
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
    // Keeps the drawing in a display list, so that Path() can read it back.
    void RecordPath() {
        w.SetDisplayListName(dir.Path() + "/plot.dis");
        w.CreateDisplayList();
    }
    // The drawn lines in world coordinates, with the line style they had.
    struct WorldLine {
        double X1, Y1, Z1, X2, Y2, Z2;
        int Style, Color;
    };
    std::vector<WorldLine> Path() {
        w.ReopenDisplayList();
        std::string bytes;
        platform::ReadFileBytes(w.GetDisplayListName(), bytes);
        std::vector<WorldLine> out;
        double x = 0, y = 0, z = 0;
        int style = 0, color = 1;
        for (size_t at = 0; at + 20 <= bytes.size(); at += 20) {
            int32_t op;
            float a[4];
            std::memcpy(&op, bytes.data() + at, 4);
            std::memcpy(a, bytes.data() + at + 4, 16);
            if (op == DlLineStyle) style = int(a[0]);
            else if (op == DlColorIndex) color = int(a[0]);
            if (op == DlLineTo) out.push_back({x, y, z, a[0], a[1], a[2], style, color});
            if (op == DlMoveTo || op == DlLineTo) x = a[0], y = a[1], z = a[2];
        }
        return out;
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

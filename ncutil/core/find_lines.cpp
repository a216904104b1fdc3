#include "ncutil/core/find_lines.h"

namespace nv {

namespace {

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return u;
}

}  // namespace

TNcRunResult FindAndEditLines(TUiCustomEditor& editor, TNcProgress* progress, const TFindLinesOptions& o) {
    TNcUtilityRun run(editor, progress, "Find and ...");
    if (o.Find.empty()) {
        run.Cancel();
        return run.Finish();
    }
    const std::string find = o.IgnoreCase ? Upper(o.Find) : o.Find;
    int p = run.FirstLine();
    int visited = 0;
    const int total = run.LastLine() - run.FirstLine() + 1;
    while (p <= run.LastLine()) {
        std::string_view line = run.Line(p);
        bool match = !line.empty() && (o.IgnoreCase ? Upper(line) : std::string(line)).find(find) != std::string::npos;
        ++visited;
        if (!match) {
            ++p;
        } else if (o.Op == TFindLineOp::Delete) {
            if (run.LineCount() == 1) {
                run.SetLine(1, "");
                ++p;
            } else {
                run.DeleteLine(p);  // the next line moves up into p
            }
        } else if (o.Op == TFindLineOp::AddBefore) {
            run.InsertLine(p, o.Add);
            p += 2;
        } else {
            run.InsertLine(p + 1, o.Add);
            p += 2;
        }
        if (!run.Step(visited, total)) break;
    }
    return run.Finish();
}

}  // namespace nv

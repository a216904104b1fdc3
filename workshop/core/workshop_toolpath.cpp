#include "workshop/core/workshop_toolpath.h"

#include <exception>
#include <string>

#include "geometry/geometry_error.h"
#include "geometry/tg_boundary.h"
#include "shell/maths/wmathlib.h"

namespace nv {

namespace {

TWorkshopMessage Error(const std::string& text) { return {TWorkshopMessage::Error, text}; }
TWorkshopMessage Information(const std::string& text) { return {TWorkshopMessage::Information, text}; }

void StartOf(const tgEntity& e, double& x, double& y) {
    double z;
    e.StartpointXYZ(x, y, z);
}

void EndOf(const tgEntity& e, double& x, double& y) {
    double z;
    e.EndpointXYZ(x, y, z);
}

// A positioning move of the tool-path list: rapid at the clearance plane or
// a feed (plunge) to the cutting depth, carrying the values the NC output
// reads back.
tgEntity MovePoint(bool rapid, double x, double y, const TToolPathSettings& s) {
    tgEntity e;
    // The kernel files A1 as ZE, A2 as XE and A3 as YE: clearance, feed, Z feed.
    e.SetMovePoint(rapid ? 1 : 0, x, y, s.Depth, s.Clearance, s.Feed, s.ZFeed);
    return e;
}

// The boundary steps of the cycles that cut a chained (and offset) contour:
// one path, or, where the offset falls apart, one per piece in order.
// False when the cycle adds nothing (msg tells why, or is empty for a
// cancelled start click).
bool BoundaryPath(const TWorkshopModel& model, const TToolPathSettings& s, TToolPathHost& host,
                  std::vector<std::vector<tgEntity>>& out, TWorkshopMessage& msg) {
    Tgboundary b;
    for (int i = 0; i < model.Count(); ++i)
        if (model.IsSelected(i) && (model.Entity(i).IsLine() || model.Entity(i).IsArc())) b.Add(model.Entity(i));
    double x = 0, y = 0;
    // A cancelled click cancels the command; going on from the origin would
    // start the cut somewhere the user never chose.
    if (!host.AskStartPoint(kStartPointPrompt, x, y)) return false;
    b.Chain(x, y);
    if (b.ChainCount() != 1) {
        msg = Error(kMoreThanOneBoundary);
        return false;
    }
    if (s.Reverse) b.CloseChain();
    auto take = [&](const std::vector<tgEntity>& piece) {
        std::vector<tgEntity> path;
        for (tgEntity e : piece) {
            e.SetSelected(false);
            path.push_back(e);
        }
        if (!path.empty()) out.push_back(std::move(path));
    };
    if (s.Compensation == 1 || s.Compensation == 2) {
        const double d = s.Cycle == ccCutBoundary ? s.Tool / 2 : s.Tool;
        try {
            b.OffsetContour(s.Compensation == 1 ? 1 : -1, d);
        } catch (const EGeometryError& e) {
            msg = Error(e.what());
            return false;
        }
        if (b.Count() == 0) {
            msg = Error(b.OffsetMessage());
            return false;
        }
        for (const auto& piece : b.OffsetPieces()) take(piece);
        return true;
    }
    b.Pack();
    take(b.Items());
    return true;
}

std::string PiecesMessage(size_t n, const char* tail) { return kOffsetInPieces + std::to_string(n) + tail; }

}  // namespace

TWorkshopMessage OptimizeGeometry(TWorkshopModel& model, TToolPathOptimizeOptions& options, TToolPathHost& host) {
    if (model.SelectedCount() == 0) return Information(kSelectGeometryToOptimize);
    if (!host.EditOptimizeOptions(options)) return {};
    double sx = 0, sy = 0;
    // The prompt offers Esc to cancel: a cancelled click cancels.
    if (!host.AskStartPoint(kOptimizeStartPrompt, sx, sy)) return {};
    std::vector<tgEntity> work;
    for (int i = 0; i < model.Count(); ++i)
        if (model.IsSelected(i)) work.push_back(model.Entity(i));

    host.SetHideSelected(true);
    TOptimizeResult result;
    TOptimizeProgress* progress = host.OpenProgress();
    try {
        result = OptimizeToolPath(std::move(work), sx, sy, options, progress);
    } catch (const std::exception& e) {
        host.CloseProgress();
        host.SetHideSelected(false);
        return Error(e.what());
    }
    host.CloseProgress();
    if (result.Cancelled) {
        host.SetHideSelected(false);
        return {};
    }

    // The preview: the result appended, marked as new, in place of the
    // hidden sources.
    const int before = model.Count();
    const bool wasModified = model.Modified();
    for (tgEntity e : result.Entities) {
        e.SetMoveFlag(true);
        model.Add(e);
    }
    if (host.AskAcceptChanges()) {
        model.DeleteSelected();
        for (int i = model.Count() - static_cast<int>(result.Entities.size()); i < model.Count(); ++i) {
            tgEntity e = model.Entity(i);
            e.SetMoveFlag(false);
            model.Replace(i, e);
            model.SetSelected(i, true);
        }
        model.SetModified(true);
    } else {
        model.DeselectAll();
        for (int i = before; i < model.Count(); ++i) model.SetSelected(i, true);
        model.DeleteSelected();
        model.SetModified(wasModified);
        model.DeselectAll();
    }
    host.SetHideSelected(false);
    return {};
}

TWorkshopMessage GenerateToolPath(TWorkshopModel& model, TToolPathSettings& settings,
                                  TToolPathOptimizeOptions& optimizeOptions, TToolPathHost& host,
                                  std::vector<tgEntity>& toolPath) {
    toolPath.clear();
    if (model.SelectedCount() == 0) model.SelectAll();
    if (!host.EditToolPathSettings(settings)) return {};
    const TToolPathSettings& s = settings;
    TWorkshopMessage msg;

    switch (s.Cycle) {
        case ccCutBoundary: {
            std::vector<std::vector<tgEntity>> pieces;
            if (!BoundaryPath(model, s, host, pieces, msg) || pieces.empty()) return msg;
            double x, y;
            for (size_t k = 0; k < pieces.size(); ++k) {
                const auto& path = pieces[k];
                StartOf(path.front(), x, y);
                if (k == 0) {
                    toolPath.push_back(MovePoint(true, 0, 0, s));
                } else {
                    // Up and over to the next piece: the tool may not cut
                    // through the neck that parted them.
                    double ex, ey;
                    EndOf(pieces[k - 1].back(), ex, ey);
                    toolPath.push_back(MovePoint(true, ex, ey, s));
                }
                toolPath.push_back(MovePoint(true, x, y, s));
                toolPath.push_back(MovePoint(false, x, y, s));
                toolPath.insert(toolPath.end(), path.begin(), path.end());
            }
            if (s.FinalBox) {
                EndOf(pieces.back().back(), x, y);
                toolPath.push_back(MovePoint(true, x, y, s));
            }
            if (pieces.size() > 1) msg = Information(PiecesMessage(pieces.size(), kOffsetInPiecesCut));
            break;
        }
        case ccCutAllEntities: {
            msg = OptimizeGeometry(model, optimizeOptions, host);
            bool first = true;
            double px = 0, py = 0;
            for (int i = 0; i < model.Count(); ++i) {
                if (!model.IsSelected(i)) continue;
                tgEntity e = model.Entity(i);
                e.SetSelected(false);
                double ex, ey, xx, xy;
                StartOf(e, ex, ey);
                EndOf(e, xx, xy);
                if (first) {
                    // Down to the depth at the Z feed before the first cut,
                    // as before every later one.
                    toolPath.push_back(MovePoint(true, 0, 0, s));
                    toolPath.push_back(MovePoint(true, ex, ey, s));
                    toolPath.push_back(MovePoint(false, ex, ey, s));
                    px = ex;
                    py = ey;
                    first = false;
                }
                tgEntity p, q;
                p.SetPoint(px, py, 0);
                q.SetPoint(ex, ey, 0);
                if (!p.SameAs(q)) {
                    if (s.LiftBetween) {
                        toolPath.push_back(MovePoint(true, px, py, s));
                        toolPath.push_back(MovePoint(true, ex, ey, s));
                        toolPath.push_back(MovePoint(false, ex, ey, s));
                    } else {
                        tgEntity link;
                        link.SetLine(px, py, 0, ex, ey, 0);
                        toolPath.push_back(link);
                    }
                }
                toolPath.push_back(e);
                px = xx;
                py = xy;
            }
            // The final lift follows the box the dialog shows for this cycle.
            if (!first && s.FinalBox) toolPath.push_back(MovePoint(true, px, py, s));
            break;
        }
        case ccDrillAll: {
            msg = OptimizeGeometry(model, optimizeOptions, host);
            for (int i = 0; i < model.Count(); ++i) {
                const tgEntity& e = model.Entity(i);
                if (!model.IsSelected(i) || !(e.IsPoint() || e.IsArc())) continue;
                tgEntity hole;
                // D1 goes to YE (R plane), D2 to XE (Z feed), D3 to ZE (peck).
                hole.SetDrillPoint(e.X(), e.Y(), s.Depth, s.Clearance, s.ZFeed, s.Feed);
                toolPath.push_back(hole);
            }
            break;
        }
        case ccOdTurn:
        case ccIdBore: {
            std::vector<std::vector<tgEntity>> pieces;
            if (!BoundaryPath(model, s, host, pieces, msg)) return msg;
            // A turning cycle follows one profile from its start: pieces
            // joined end to start would cut through what parted them.
            if (pieces.size() > 1) return Error(PiecesMessage(pieces.size(), kOffsetInPiecesTurn));
            if (!pieces.empty()) toolPath = std::move(pieces.front());
            break;
        }
        default:
            break;
    }
    for (auto& e : toolPath) e.SetSelected(false);
    return msg;
}

TWorkshopMessage WriteToolPathProgram(const std::vector<tgEntity>& toolPath, const TToolPathSettings& s,
                                      const std::string& machine, tncpost& post) {
    if (toolPath.empty()) return Information(kToolPathNotCreated);
    try {
        post.SetMachine(machine);
        post.BeginProgram();
        post.AskArcTolerance();
        post.SetToolValue(s.Tool);
        double depth = 0, feed = 0;
        if (!post.IsMill()) {
            post.SetLatheComp(true, 1);
            feed = s.Feed;
            post.ClearLatheComp(s.FinalBox);
        }
        bool drilled = false;
        for (const tgEntity& e : toolPath) {
            if (e.IsMovePoint()) {
                depth = e.Z();
                feed = e.XE();
                if (e.CCW()) post.LinearMove(true, e.X(), e.Y(), e.ZE(), e.YE());
                else post.LinearMove(false, e.X(), e.Y(), depth, e.YE());
            } else if (e.IsDrillPoint()) {
                drilled = true;
                if (NearZero(e.ZE())) post.DrillPoint(81, e.X(), e.Y(), e.Z(), e.YE(), 0, e.XE());
                else post.DrillPoint(83, e.X(), e.Y(), e.Z(), e.YE(), e.ZE(), e.XE());
            } else if (e.IsLine()) {
                const bool rapid = e.MoveFlag();
                post.LinearMove(rapid, e.X(), e.Y(), depth, feed);
                post.LinearMove(rapid, e.XE(), e.YE(), depth, feed);
            } else if (e.IsArc()) {
                double x, y;
                EndOf(e, x, y);  // the point at the final angle
                post.ArcMove(e.CCW(), x, y, depth, e.X(), e.Y(), feed);
            }
        }
        if (drilled) post.CancelCycle();
        post.EndProgram();
    } catch (const std::exception& e) {
        return Error(e.what());
    }
    return {};
}

TWorkshopMessage ToolPathInformation(const std::vector<tgEntity>& toolPath,
                                     TWorkshopModel::TDrawingInformation& info) {
    if (toolPath.empty()) return Error(kToolPathNotGenerated);
    TWorkshopModel list;
    for (const auto& e : toolPath) list.Add(e);
    info = list.DrawingInformation();
    return {};
}

}  // namespace nv

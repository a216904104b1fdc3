#include "geometry/tg_boundary.h"

#include <utility>

#include "geometry/plane_math.h"

namespace nv {

using namespace nv::plane;

bool Tgboundary::Add(const tgEntity& e) {
    items_.push_back(e);
    return true;
}

int Tgboundary::Pack() { return Count(); }

bool Tgboundary::GetEntity(tgEntity& e, int index) const {
    if (index < 0 || index >= Count()) return false;
    e.Assign(items_[static_cast<size_t>(index)]);
    return true;
}

void Tgboundary::StartChain(size_t i, const tgEntity& p, tgEntity& current) {
    ++chainCount_;
    for (size_t k = i; k < items_.size(); ++k) {
        if (items_[k].IsOn(p)) {
            std::swap(items_[i], items_[k]);
            break;
        }
    }
    tgEntity& e = items_[i];
    if (e.IsLine() || e.IsArc()) {
        e.OrientFrom(p.X(), p.Y());
        e.EndPoint(current);
    }
}

void Tgboundary::Chain(double x, double y) {
    SetOnTolerance(0.05);
    SetEndPointTolerance(0.01);
    SetLinkTolerance(0.01);
    chainCount_ = 0;
    if (items_.empty()) return;
    tgEntity p, c;
    p.SetPoint(x, y, 0);
    c.SetPoint(x, y, 0);
    StartChain(0, p, c);
    const double link = GetLinkTolerance();
    for (size_t pos = 1; pos < items_.size(); ++pos) {
        bool filled = false;
        for (size_t q = pos; q < items_.size() && !filled; ++q) {
            tgEntity s, f;
            items_[q].StartPoint(s);
            items_[q].EndPoint(f);
            if (PointDistance(c.X(), c.Y(), s.X(), s.Y()) < link) {
                std::swap(items_[pos], items_[q]);
                c = f;
                filled = true;
            } else if (PointDistance(c.X(), c.Y(), f.X(), f.Y()) < link) {
                std::swap(items_[pos], items_[q]);
                // Reversing an arc swaps its angles and toggles its direction,
                // so it keeps the same points and runs the other way.
                if (items_[pos].IsLine() || items_[pos].IsArc()) items_[pos].SwapEnds();
                c = s;
                filled = true;
            }
        }
        if (!filled) {
            p.SetPoint(c.X(), c.Y(), 0);
            StartChain(pos, p, c);
        }
    }
}

bool Tgboundary::CloseChain() {
    if (chainCount_ != 1) return false;
    for (auto& e : items_) {
        if (e.IsArc()) e.MakeCCW();
    }
    tgEntity p;
    items_.back().PointAtFraction(p, 0.9);
    Chain(p.X(), p.Y());
    return true;
}

}  // namespace nv

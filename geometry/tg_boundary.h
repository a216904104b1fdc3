#pragma once
// One contour: its own copies of lines and arcs, put into path order from a
// start point, closed into a loop and offset into the cutter-centre path.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/geometry_error.h"
#include "geometry/tg_entity.h"

namespace nv {

class Tgboundary {
public:
    // The most elements an offset produces (inserted corner arcs included);
    // a larger result is refused rather than built without bound.
    static constexpr size_t kMaxOffsetRecords = 10'000'000;

    bool Add(const tgEntity& e);
    int Pack();
    bool GetEntity(tgEntity& e, int index) const;
    int ChainCount() const { return chainCount_; }
    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<tgEntity>& Items() const { return items_; }
    void Chain(double x, double y);
    bool CloseChain();
    // Raises EGeometryError for a distance that is not a positive finite
    // number (or above 1e9) and for a result over the size limit.
    void OffsetContour(int side, double distance);

private:
    std::vector<tgEntity> items_;
    int chainCount_ = 0;
};

}  // namespace nv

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
    // Replaces the contour by the path of a cutter's centre `distance` to
    // its left (side 1) or right. Raises EGeometryError for a distance that
    // is not a positive finite number (or above 1e9) and for a result over
    // the size limit.
    //
    // Wherever the tool does not fit (a neck narrower than the tool, an
    // inside offset beyond what the shape holds), the path would cut the
    // part; those parts are cut away. When the offset falls apart into
    // several pieces, the element list holds the first (the one that
    // continues the contour's start) and OffsetPieces() every piece; when
    // nothing fits, the element list is empty and OffsetMessage() says so.
    void OffsetContour(int side, double distance);
    // Every piece of the last offset, each a path of its own, in order.
    const std::vector<std::vector<tgEntity>>& OffsetPieces() const { return pieces_; }
    // Why the last offset left no path; empty when it left one.
    const std::string& OffsetMessage() const { return offsetMessage_; }
    static constexpr const char* kOffsetLeavesNothing = "The tool does not fit: the offset leaves no path";

private:
    std::vector<tgEntity> items_;
    int chainCount_ = 0;
    std::vector<std::vector<tgEntity>> pieces_;
    std::string offsetMessage_;
};

}  // namespace nv

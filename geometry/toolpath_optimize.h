#pragma once
// Cleans and orders geometry so that it can be cut in one pass: duplicates
// and degenerate entities out, collinear touching lines merged, everything
// chained end to end from a start point, optionally thinned as a polygon,
// and runs of short lines optionally replaced by a smooth curve (and that
// curve by arcs). Works on a list of entity copies; the caller decides what
// becomes of the result.
//
// The order rules are those of a plain pairwise scan (first in list order
// wins), but every search goes through a spatial index, so the work grows
// near n log n rather than n squared.
#include <string>
#include <vector>

#include "geometry/geometry_error.h"
#include "geometry/tg_entity.h"

namespace nv {

struct TToolPathOptimizeOptions {
    bool DeleteDuplicates = true;      // "Delete Duplicate/Bad Entities"
    bool MergeSimilar = true;          // "Merge Similar Entities"
    double LinkTolerance = 0.001;      // "End Point Connection Tolerance :"
    bool ForceEndPointMatch = true;    // "Force End Point Match"
    bool BridgeGaps = false;           // "Bridge Endpoint Gaps"
    bool Simplify = false;             // "Simplify Polygons"
    double SimplifyTolerance = 0.01;
    bool BezierFit = false;            // "Bezier Fit Entities Shorter Than :"
    double BezierLength = 0.005;       // length limit of a line taken into a run
    double BezierSpacing = 0.01;       // "Bezier Fit Tolerance : ": point spacing, and the deviation allowed
    bool ArcFit = false;               // "Arc Fit Bezier Curves   Tolerance :"
    double ArcTolerance = 0.01;
};

// The progress window: each step names itself, then reports per cent done.
// Cancelled() stays true once the user pressed Cancel.
class TOptimizeProgress {
public:
    virtual ~TOptimizeProgress() = default;
    virtual void Start(const std::string& caption) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual bool Cancelled() = 0;
};

struct TOptimizeResult {
    // Cancel during removing duplicates, merging or curve fitting: nothing
    // may change.
    bool Cancelled = false;
    std::vector<tgEntity> Entities;
};

inline constexpr const char* kRemovingDuplicatesCaption = "Removing Duplicates";
inline constexpr const char* kMergingSimilarCaption = "Merging Similar";
inline constexpr const char* kChainingEndpointsCaption = "Chaining Endpoints";
inline constexpr const char* kSimplifyingCaption = "Simplifying Polygons";
inline constexpr const char* kCurveFittingCaption = "Biezer Curve Fitting";  // spelled so on screen

// The whole optimisation from the start point (sx, sy). Values that cannot
// work (a tolerance that is negative or not a number) raise EGeometryError
// before anything is done; a Bezier spacing near zero becomes 0.001 and an
// arc tolerance near zero becomes the spacing.
TOptimizeResult OptimizeToolPath(std::vector<tgEntity> work, double sx, double sy,
                                 const TToolPathOptimizeOptions& options, TOptimizeProgress* progress = nullptr);

// The steps one by one. Each returns false when the user cancelled.
namespace toolpath {

// Removes every entity that is not valid (the first too) and every entity
// the same as an earlier one that stays.
bool RemoveDuplicates(std::vector<tgEntity>& work, TOptimizeProgress* progress);
// Each entity in turn absorbs the later ones it merges with, in order.
bool MergeSimilar(std::vector<tgEntity>& work, TOptimizeProgress* progress);
// Chains the entities end to end from (sx, sy): each position takes the
// first later entity with an end within the link tolerance of the current
// point, else the one whose nearer end is nearest (distance 0 included),
// optionally with a bridging line when that line crosses nothing. Cancel
// stops the chaining where it is; the result is still a valid list.
void ChainEndpoints(std::vector<tgEntity>& work, double sx, double sy, const TToolPathOptimizeOptions& options,
                    TOptimizeProgress* progress);
// Thins each run of joined lines with the polygon simplification; arcs and
// points stay as they are.
void SimplifyChain(std::vector<tgEntity>& work, double tolerance, double linkTolerance);
// Replaces runs of joined short lines by the Bezier curve through them (or
// its arc fit) where the curve stays within the spacing of the lines; a run
// too short for a curve becomes the one line joining its ends.
bool FitCurves(std::vector<tgEntity>& work, const TToolPathOptimizeOptions& options, TOptimizeProgress* progress);

}  // namespace toolpath

}  // namespace nv

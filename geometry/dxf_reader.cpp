#include "geometry/dxf_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "geometry/curve_fit.h"
#include "platform/base/atomic_file_writer.h"
#include "platform/base/files.h"

namespace nv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEps = 5e-5;
constexpr int kMaxDepth = 5;
// The most vertices, knots or fit points one entity may hold.
constexpr size_t kMaxEntityPoints = 2'000'000;
// Fit points above this many are joined by lines (the interpolation solves a
// dense system).
constexpr size_t kMaxFitPoints = 1000;
// The most samples of one converted curve.
constexpr int kMaxCurveSegments = 100'000;
constexpr int kMaxLayers = 256;

struct TooLarge {};

// A sweep brought into (0, 2 pi] as adding full turns would, in one step
// (an angle of 1e30 would take for ever by turns); one that is no number is
// a full turn.
double PositiveSpan(double span) {
    if (span > 0) return span;
    if (!std::isfinite(span)) return 2 * kPi;
    span = std::fmod(span, 2 * kPi) + 2 * kPi;
    return span > 0 ? span : 2 * kPi;
}

// An angle in degrees beyond a full turn either way, brought within one by
// fmod, so that sums with it keep their precision.
double TurnDegrees(double a) { return std::fabs(a) > 360 && std::isfinite(a) ? std::fmod(a, 360) : a; }
double TurnRadians(double a) { return std::fabs(a) > 2 * kPi && std::isfinite(a) ? std::fmod(a, 2 * kPi) : a; }

bool Near(double a, double b) { return std::fabs(a - b) < kEps; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A real value: blanks removed; no number, or a size beyond 3.4e38, is 0.
double Real(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || std::fabs(v) > 3.4e38) return 0;
    return v;
}

// An integer value (flags and counts); a real is rounded; no number is 0.
bool IntegerText(std::string_view s, long long& v) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

int Int(std::string_view s) {
    long long v = 0;
    if (!IntegerText(s, v)) v = std::llround(std::clamp(Real(s), -2e9, 2e9));
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

struct Pt {
    double x = 0, y = 0, z = 0;
};

// A 2-D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Pt Apply(const Pt& p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, p.z}; }
    // This map after `inner`.
    Affine After(const Affine& in) const {
        return {a * in.a + b * in.c, a * in.b + b * in.d, c * in.a + d * in.c, c * in.b + d * in.d,
                a * in.tx + b * in.ty + tx, c * in.tx + d * in.ty + ty};
    }
    double Det() const { return a * d - b * c; }
    bool Identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    // A rotation with one scale (perhaps mirrored): circles stay circles.
    bool Similar() const {
        const double s1 = std::hypot(a, c), s2 = std::hypot(b, d);
        return std::fabs(a * b + c * d) < kEps * std::max(1.0, s1 * s2) && std::fabs(s1 - s2) < kEps * std::max(1.0, s1);
    }
};

// The entity's coordinate system (the arbitrary axis rule) to world coordinates.
struct Ocs {
    Pt ax{1, 0, 0}, ay{0, 1, 0}, n{0, 0, 1};
    bool plusZ = true, minusZ = false;
    explicit Ocs(Pt e) {
        const double len = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
        if (len < 1e-12) return;
        e = {e.x / len, e.y / len, e.z / len};
        n = e;
        plusZ = std::fabs(e.x) < 0.001 && std::fabs(e.y) < 0.001 && e.z > 0;
        minusZ = std::fabs(e.x) < 0.001 && std::fabs(e.y) < 0.001 && e.z < 0;
        if (plusZ) {
            n = {0, 0, 1};
            return;
        }
        if (minusZ) {
            n = {0, 0, -1};
            ax = {-1, 0, 0};
            ay = {0, 1, 0};
            return;
        }
        auto cross = [](Pt u, Pt v) { return Pt{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x}; };
        auto unit = [](Pt u) {
            const double l = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
            return Pt{u.x / l, u.y / l, u.z / l};
        };
        ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) ? unit(cross({0, 1, 0}, n)) : unit(cross({0, 0, 1}, n));
        ay = unit(cross(n, ax));
    }
    Pt ToWcs(const Pt& p) const {
        if (plusZ) return p;
        return {p.x * ax.x + p.y * ay.x + p.z * n.x, p.x * ax.y + p.y * ay.y + p.z * n.y,
                p.x * ax.z + p.y * ay.z + p.z * n.z};
    }
    bool Flat() const { return plusZ || minusZ; }
};

// One entity's groups.
struct Entity {
    std::string_view type;
    Pt p[4];
    double c40 = 0.25, c41 = 0, c42 = 0, c43 = 0, c44 = 0, c45 = 0, c50 = 0, c51 = 0, c38 = 0;
    bool has62 = false, byLayerText = false;
    double c62 = 0;
    int c67 = 0, c70 = 0, c71 = 0, c72 = 0, c73 = 0, c74 = 0, c75 = 0;
    bool has73 = false, has41 = false, has42 = false, has43 = false;
    bool has12 = false, has13 = false;  // a spline's start and end tangent
    Pt ext{0, 0, 1};
    bool hasLayer = false;
    std::string_view layer;
    bool hasName = false;
    std::string_view name;
    // Repeated groups (light polylines and splines).
    std::vector<Pt> v10, v11;
    std::vector<double> bulges, knots, weights;
};

class Importer {
public:
    Importer(std::string_view bytes, const TDxfImportOptions& o, IDxfImportStatus* s, TDxfImport& out)
        : bytes_(bytes), o_(o), s_(s), out_(out) {
        all_ = o.Layers == "*";
        if (!all_) selection_ = Int(o.Layers);
        tolerance_ = std::isfinite(o.Tolerance) && o.Tolerance > 0 ? o.Tolerance : 0.005;
        tolerance_ = std::max(tolerance_, 1e-9);
    }

    void Run() {
        Scan();
        Operation("Searching for Entities ...");
        if (!entitiesFound_) {
            Finish();
            return;
        }
        Operation("Processing Entities ...");
        Affine identity;
        ProcessRange(entitiesBegin_, entitiesEnd_, 0, identity);
        Operation("Cleaning Up ...");
        Finish();
    }

private:
    struct Block {
        size_t begin = 0, end = 0;
        Pt base;
    };

    void Operation(const std::string& t) {
        if (s_) s_->SetOperation(t);
    }
    void Message(const std::string& t) {
        out_.Messages.push_back(t);
        if (s_) s_->AddMessage(t);
    }
    void Truncation(std::string_view type) {
        Message(kDxfTruncated + std::string(type) + kDxfTruncatedTail);
    }
    void Count(IDxfImportStatus::TCounter c, int& n) {
        ++n;
        if (s_) s_->Count(c);
    }
    void Finish() {
        for (const auto& [type, n] : out_.NotConverted)
            Message(std::to_string(n) + " " + type + " Entit" + (n == 1 ? "y" : "ies") + " Not Converted");
        Operation("Processing Complete !!");
        Message("Processing Complete !!");
    }

    // ---- the first pass: header version, layers and blocks ------------------------

    void Scan() {
        TDxfGroupReader r(bytes_);
        TDxfGroup g;
        std::string_view section;
        bool pendingSection = false, inLayerTable = false, pendingVersion = false;
        bool layersFull = false;
        Block* block = nullptr;
        bool inBlockHeader = false;
        Operation("Searching for Layers ...");
        for (;;) {
            const size_t start = r.Offset();
            if (!r.Next(g)) break;
            if (pendingSection) {
                pendingSection = false;
                if (g.Code == 2) {
                    section = Trim(g.Value);
                    if (section == "ENTITIES") {
                        entitiesFound_ = true;
                        entitiesBegin_ = r.Offset();
                        entitiesEnd_ = bytes_.size();
                    }
                    if (section == "BLOCKS") Operation("Searching for Blocks ...");
                    continue;
                }
            }
            if (g.Code == 0) {
                const std::string_view v = Trim(g.Value);
                if (inBlockHeader) {
                    inBlockHeader = false;
                    if (block) block->begin = start;
                }
                if (v == "SECTION") {
                    pendingSection = true;
                    continue;
                }
                if (v == "ENDSEC") {
                    if (section == "ENTITIES" && entitiesEnd_ == bytes_.size()) entitiesEnd_ = start;
                    if (section == "TABLES" || section == "BLOCKS") inLayerTable = false;
                    section = {};
                    continue;
                }
                if (section == "TABLES") {
                    if (v == "TABLE") {
                        tableStart_ = true;
                    } else if (v == "ENDTAB") {
                        inLayerTable = false;
                    } else if (v == "LAYER" && inLayerTable) {
                        if (out_.Layers < 0) out_.Layers = 0;
                        layerRecord_ = true;
                    }
                    continue;
                }
                if (section == "BLOCKS") {
                    if (v == "BLOCK") {
                        pendingBlock_ = Block{};
                        pendingBlockName_.clear();
                        block = &pendingBlock_;
                        inBlockHeader = true;
                    } else if (v == "ENDBLK" && block) {
                        block->end = start;
                        if (block->begin == 0 || block->begin > block->end) block->begin = block->end;
                        // Blocks are found by their whole name; the first of a name holds.
                        blocks_.emplace(pendingBlockName_, *block);
                        ++out_.Blocks;
                        block = nullptr;
                    }
                }
                continue;
            }
            if (section == "HEADER") {
                if (g.Code == 9) pendingVersion = Trim(g.Value) == "$ACADVER";
                else if (pendingVersion) {
                    pendingVersion = false;
                    const std::string_view v = Trim(g.Value);
                    if (v.size() > 3 && v.substr(0, 2) == "AC") {
                        out_.Version = std::string(v);
                        if (s_) s_->SetVersion(out_.Version);
                    }
                }
                continue;
            }
            if (section == "TABLES") {
                if (tableStart_ && g.Code == 2) {
                    tableStart_ = false;
                    inLayerTable = Trim(g.Value) == "LAYER";
                    if (inLayerTable && out_.Layers < 0) out_.Layers = 0;
                } else if (layerRecord_ && g.Code == 2 && inLayerTable) {
                    layerRecord_ = false;
                    const std::string name(Trim(g.Value));
                    if (name.empty()) continue;
                    if (static_cast<int>(layers_.size()) >= kMaxLayers) {
                        if (!layersFull) {
                            Message("File Contains More than 255 Layers");
                            Message("Some Layer Names(Not the Entities on them !) Will be Lost");
                        }
                        layersFull = true;
                        continue;
                    }
                    layerIndex_.emplace(name, static_cast<int>(layers_.size()));
                    layers_.push_back(name);
                    out_.Layers = static_cast<int>(layers_.size());
                }
                continue;
            }
            if (section == "BLOCKS" && inBlockHeader && block) {
                switch (g.Code) {
                    case 2: pendingBlockName_ = std::string(Trim(g.Value)); break;
                    case 10: block->base.x = Real(g.Value); break;
                    case 20: block->base.y = Real(g.Value); break;
                    case 30: block->base.z = Real(g.Value); break;
                    default: break;
                }
            }
        }
        if (out_.Layers >= 0) Message(std::to_string(out_.Layers) + " Layers Found");
        Message(std::to_string(out_.Blocks) + " Blocks/DIM's Found");
    }

    // ---- entities --------------------------------------------------------------------

    // Reads the groups of one entity after its code-0 group, up to the next
    // code 0 (left unread).
    void ReadEntity(TDxfGroupReader& r, std::string_view type, Entity& e, bool lists) {
        e = Entity{};
        e.type = type;
        TDxfGroup g;
        for (;;) {
            const size_t start = r.Offset();
            if (!r.Next(g)) return;
            if (g.Code == 0) {
                r.Seek(start);
                return;
            }
            auto push = [&](std::vector<Pt>& v, double x) {
                if (v.size() >= kMaxEntityPoints) throw TooLarge{};
                v.push_back({x, 0, 0});
            };
            switch (g.Code) {
                case 2: e.hasName = true; e.name = Trim(g.Value); break;
                case 8: e.hasLayer = true; e.layer = Trim(g.Value); break;
                case 10: e.p[0].x = Real(g.Value); if (lists) push(e.v10, e.p[0].x); break;
                case 20: e.p[0].y = Real(g.Value); if (lists && !e.v10.empty()) e.v10.back().y = e.p[0].y; break;
                case 30: e.p[0].z = Real(g.Value); if (lists && !e.v10.empty()) e.v10.back().z = e.p[0].z; break;
                case 11: e.p[1].x = Real(g.Value); if (lists) push(e.v11, e.p[1].x); break;
                case 21: e.p[1].y = Real(g.Value); if (lists && !e.v11.empty()) e.v11.back().y = e.p[1].y; break;
                case 31: e.p[1].z = Real(g.Value); if (lists && !e.v11.empty()) e.v11.back().z = e.p[1].z; break;
                case 12: e.p[2].x = Real(g.Value); e.has12 = true; break;
                case 22: e.p[2].y = Real(g.Value); break;
                case 32: e.p[2].z = Real(g.Value); break;
                case 13: e.p[3].x = Real(g.Value); e.has13 = true; break;
                case 23: e.p[3].y = Real(g.Value); break;
                case 33: e.p[3].z = Real(g.Value); break;
                case 38: e.c38 = Real(g.Value); break;
                case 40:
                    e.c40 = Real(g.Value);
                    if (lists) {
                        if (e.knots.size() >= kMaxEntityPoints) throw TooLarge{};
                        e.knots.push_back(e.c40);
                    }
                    break;
                case 41:
                    e.c41 = Real(g.Value);
                    e.has41 = true;
                    if (lists) {
                        if (e.weights.size() >= kMaxEntityPoints) throw TooLarge{};
                        e.weights.push_back(e.c41);
                    }
                    break;
                case 42:
                    e.c42 = Real(g.Value);
                    e.has42 = true;
                    if (lists && !e.v10.empty()) {
                        e.bulges.resize(e.v10.size(), 0.0);
                        e.bulges.back() = e.c42;
                    }
                    break;
                case 43: e.c43 = Real(g.Value); e.has43 = true; break;
                case 44: e.c44 = Real(g.Value); break;
                case 45: e.c45 = Real(g.Value); break;
                case 50: e.c50 = TurnDegrees(Real(g.Value)) * kPi / 180; break;
                case 51: e.c51 = TurnDegrees(Real(g.Value)) * kPi / 180; break;
                case 62:
                    e.has62 = true;
                    e.byLayerText = Trim(g.Value) == "BYLAYER";
                    e.c62 = e.byLayerText ? 15 : Real(g.Value);
                    break;
                case 67: e.c67 = Int(g.Value); break;
                case 70: e.c70 = Int(g.Value); break;
                case 71: e.c71 = Int(g.Value); break;
                case 72: e.c72 = Int(g.Value); break;
                case 73: e.c73 = Int(g.Value); e.has73 = true; break;
                case 74: e.c74 = Int(g.Value); break;
                case 75: e.c75 = Int(g.Value); break;
                case 210: e.ext.x = Real(g.Value); break;
                case 220: e.ext.y = Real(g.Value); break;
                case 230: e.ext.z = Real(g.Value); break;
                default: break;
            }
        }
    }

    // The colour and layer rules of one entity; false when the layer selection leaves it out.
    bool Attributes(const Entity& e, int depth) {
        if (e.has62) {
            const double v = e.c62;
            const long long rv = std::llround(std::clamp(v, -1e9, 1e9));
            if (rv >= 0 && rv <= 16) colour_ = MapDXFColour(static_cast<int>(rv));
            else if (std::llabs(rv) == 256) colour_ = MapDXFColour(15);  // by layer
            else if (rv < 0 && rv >= -16) colour_ = MapDXFColour(static_cast<int>(rv));
        } else if (depth == 0) {
            colour_ = MapDXFColour(15);
        }
        if (e.hasLayer) layer_ = LayerIndex(e.layer);
        return all_ || layer_ == selection_;
    }

    int LayerIndex(std::string_view text) {
        double v = 0;
        long long iv = 0;
        bool number = IntegerText(text, iv);
        if (number) v = static_cast<double>(iv);
        else {
            std::string_view t = Trim(text);
            double d = 0;
            auto r = std::from_chars(t.data(), t.data() + t.size(), d);
            number = !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(d);
            v = d;
        }
        if (!number || v > 256 || v < 0) {
            auto it = layerIndex_.find(std::string(Trim(text)));
            // An unknown name gets the index after the table's last entry.
            v = it != layerIndex_.end() ? it->second : static_cast<double>(layers_.size());
        }
        while (v > 255) v /= 10;
        return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
    }

    void Emit(const TTmgRecord& r) {
        // A scale or offset that took a value past the reals cannot be
        // written or drawn: the entity is reported as not converted.
        for (double v : r.R)
            if (!std::isfinite(v)) {
                ++out_.NotConverted["Entity (coordinates out of range)"];
                return;
            }
        if (out_.Records.size() >= o_.MaxRecords) throw TooLarge{};
        out_.Records.push_back(r);
    }

    void Line(const Affine& m, const Pt& p, const Pt& q) {
        if (Near(p.x, q.x) && Near(p.y, q.y) && Near(p.z, q.z)) return;
        const Pt a = m.Apply(p), b = m.Apply(q);
        Emit(TTmgRecord::Line(colour_, layer_, a.x, a.y, b.x, b.y));
    }

    // A counter-clockwise arc (radians), mapped by m.
    void Arc(const Affine& m, const Pt& c, double r, double a0, double a1) {
        if (!(r > 0)) return;
        if (m.Identity()) {
            Emit(TTmgRecord::Arc(colour_, layer_, c.x, c.y, r, a0 * 180 / kPi, a1 * 180 / kPi));
            return;
        }
        if (m.Similar()) {
            const Pt cc = m.Apply(c);
            const double s = std::sqrt(std::fabs(m.Det()));
            const double turn = std::atan2(m.c, m.a);
            double s0, s1;
            if (m.Det() > 0) {
                s0 = a0 + turn;
                s1 = a1 + turn;
            } else {  // mirrored: the arc runs the other way
                s0 = turn - a1;
                s1 = turn - a0;
            }
            Emit(TTmgRecord::Arc(colour_, layer_, cc.x, cc.y, r * s, s0 * 180 / kPi, s1 * 180 / kPi));
            return;
        }
        // Unequal scales make an ellipse.
        const double span = PositiveSpan(a1 - a0);
        Curve(m, [&](double t) { return Pt{c.x + r * std::cos(a0 + t * span), c.y + r * std::sin(a0 + t * span), c.z}; });
    }

    // A curve p(t), t from 0 to 1, as lines (or lines and arcs) within the
    // chord tolerance after the map.
    template <class F>
    void Curve(const Affine& m, F f) {
        std::vector<Pt> pts;
        pts.push_back(m.Apply(f(0.0)));
        // Subdivide each of 16 starting pieces until its middle lies within
        // the tolerance of the chord.
        struct Piece {
            double t0, t1;
            Pt p0, p1;
            int depth;
        };
        std::vector<Piece> stack;
        constexpr int kStart = 16;
        std::vector<Pt> starts;
        for (int k = 0; k <= kStart; ++k) starts.push_back(m.Apply(f(static_cast<double>(k) / kStart)));
        for (int k = 0; k < kStart; ++k) {
            stack.push_back({static_cast<double>(k) / kStart, static_cast<double>(k + 1) / kStart, starts[k], starts[k + 1], 0});
            while (!stack.empty()) {
                Piece pc = stack.back();
                stack.pop_back();
                const double tm = (pc.t0 + pc.t1) / 2;
                const Pt mid = m.Apply(f(tm));
                const double dx = pc.p1.x - pc.p0.x, dy = pc.p1.y - pc.p0.y;
                const double len = std::hypot(dx, dy);
                const double dev = len > 1e-12 ? std::fabs((mid.x - pc.p0.x) * dy - (mid.y - pc.p0.y) * dx) / len
                                               : std::hypot(mid.x - pc.p0.x, mid.y - pc.p0.y);
                if (dev > tolerance_ && pc.depth < 20 && static_cast<int>(pts.size()) < kMaxCurveSegments) {
                    stack.push_back({tm, pc.t1, mid, pc.p1, pc.depth + 1});
                    stack.push_back({pc.t0, tm, pc.p0, mid, pc.depth + 1});
                } else {
                    pts.push_back(pc.p1);
                }
            }
        }
        Polyline(pts);
    }

    // Points already mapped: lines between them, or the arc fit of them.
    void Polyline(const std::vector<Pt>& pts) {
        if (pts.size() < 2) return;
        if (o_.ArcFit && pts.size() >= 3) {
            std::vector<double> xs, ys;
            for (const Pt& p : pts) {
                xs.push_back(p.x);
                ys.push_back(p.y);
            }
            const std::vector<ArcFitRecord> fit = ArcFit(xs, ys, tolerance_);
            double px = pts.front().x, py = pts.front().y;
            for (const ArcFitRecord& f : fit) {
                if (f.Kind == 4) {
                    if (!(Near(px, f.X) && Near(py, f.Y))) Emit(TTmgRecord::Line(colour_, layer_, px, py, f.X, f.Y));
                } else {
                    double s = std::atan2(py - f.CY, px - f.CX) * 180 / kPi;
                    double e = std::atan2(f.Y - f.CY, f.X - f.CX) * 180 / kPi;
                    if (f.Kind == 5) std::swap(s, e);
                    Emit(TTmgRecord::Arc(colour_, layer_, f.CX, f.CY, f.Radius, s, e));
                }
                px = f.X;
                py = f.Y;
            }
            return;
        }
        for (size_t k = 1; k < pts.size(); ++k) {
            const Pt& p = pts[k - 1];
            const Pt& q = pts[k];
            if (Near(p.x, q.x) && Near(p.y, q.y)) continue;
            Emit(TTmgRecord::Line(colour_, layer_, p.x, p.y, q.x, q.y));
        }
    }

    // The segment from p to q with bulge b (points in world coordinates of the block).
    void Segment(const Affine& m, const Pt& p, const Pt& q, double b) {
        if (b == 0 || !std::isfinite(b)) {
            Line(m, p, q);
            return;
        }
        const double h = std::hypot(q.x - p.x, q.y - p.y) / 2;
        if (h < kEps) return;
        const double t = std::fabs(4 * std::atan(b));
        const double r = h / std::sin(t / 2);
        const double ux = (q.x - p.x) / (2 * h), uy = (q.y - p.y) / (2 * h);
        const double turn = (b > 0 ? 1 : -1) * (kPi - t) / 2;
        const double vx = ux * std::cos(turn) - uy * std::sin(turn), vy = ux * std::sin(turn) + uy * std::cos(turn);
        const Pt c{p.x + r * vx, p.y + r * vy, p.z};
        double a0 = std::atan2(p.y - c.y, p.x - c.x), a1 = std::atan2(q.y - c.y, q.x - c.x);
        if (b < 0) std::swap(a0, a1);
        Arc(m, c, r, a0, a1);
    }

    // A segment in the entity's own coordinates: straight or bulged in its
    // plane; a tilted plane makes the arc an ellipse in the drawing.
    void OcsSegment(const Affine& m, const Ocs& ocs, Pt p, Pt q, double b) {
        if (ocs.Flat()) {
            Pt wp = ocs.ToWcs(p), wq = ocs.ToWcs(q);
            Segment(m, wp, wq, ocs.minusZ ? -b : b);
            return;
        }
        if (b == 0) {
            Line(m, ocs.ToWcs(p), ocs.ToWcs(q));
            return;
        }
        const double h = std::hypot(q.x - p.x, q.y - p.y) / 2;
        if (h < kEps) return;
        const double t = 4 * std::atan(b);
        // Points along the bulged segment: the chord turned by the included angle.
        const double cx = (p.x + q.x) / 2 - (q.y - p.y) / 2 / std::tan(t / 2);
        const double cy = (p.y + q.y) / 2 + (q.x - p.x) / 2 / std::tan(t / 2);
        const double r = std::hypot(p.x - cx, p.y - cy);
        const double a0 = std::atan2(p.y - cy, p.x - cx);
        Curve(m, [&](double u) {
            const double a = a0 + u * t;
            return ocs.ToWcs({cx + r * std::cos(a), cy + r * std::sin(a), p.z});
        });
    }

    void Process(TDxfGroupReader& r, std::string_view type, int depth, const Affine& m) {
        // Inserts of inserts multiply: the work, not only the output, is bounded.
        if (++visits_ > o_.MaxRecords * 4) throw TooLarge{};
        Entity& e = scratch_[static_cast<size_t>(depth)];
        const bool lists = type == "LWPOLYLINE" || type == "SPLINE";
        ReadEntity(r, type, e, lists);
        if (r.Truncated()) {
            Truncation(type);
            return;
        }
        const bool take = Attributes(e, depth);
        if (e.c67 == 1 && depth == 0 && type != "SEQEND" && type != "VERTEX") {
            // The paper (layout) sheet is no part of the drawing's geometry; its
            // entities are told, not taken.
            ++out_.NotConverted[std::string(type) + " (paper space)"];
            return;
        }
        if (type == "LINE" || type == "3DLINE") {
            if (!take) return;
            Line(m, e.p[0], e.p[1]);
            Count(IDxfImportStatus::cLine, out_.Lines);
        } else if (type == "POINT") {
            if (!take) return;
            const Pt p = m.Apply(e.p[0]);
            Emit(TTmgRecord::Point(colour_, layer_, p.x, p.y));
            Count(IDxfImportStatus::cPoint, out_.Points);
        } else if (type == "ARC" || type == "CIRCLE") {
            if (!take) return;
            ArcEntity(e, type == "CIRCLE", m);
        } else if (type == "ELLIPSE") {
            if (!take) return;
            Ellipse(e, m);
        } else if (type == "TEXT") {
            if (take && e.c40 > 0) Count(IDxfImportStatus::cText, out_.Texts);
        } else if (type == "3DFACE" || type == "SOLID" || type == "TRACE") {
            if (!take) return;
            Face(e, type != "3DFACE", m);
        } else if (type == "POLYLINE") {
            Polyline(r, e, take, depth, m);
        } else if (type == "LWPOLYLINE") {
            if (take) LightPolyline(e, m);
        } else if (type == "SPLINE") {
            if (take) Spline(e, m);
        } else if (type == "INSERT") {
            if (take) Insert(e, depth, m, false);
        } else if (type == "DIMENSION") {
            if (take) Insert(e, depth, m, true);
        } else if (type == "SEQEND" || type == "VERTEX" || type == "ENDBLK" || type == "ENDSEC" || type == "EOF") {
            // structure, not geometry
        } else if (take) {
            ++out_.NotConverted[std::string(type)];
        }
    }

    void ArcEntity(const Entity& e, bool circle, const Affine& m) {
        const Ocs ocs(e.ext);
        double a0 = circle ? 0 : e.c50, a1 = circle ? 0 : e.c51;
        const bool full = Near(a0, a1);
        if (full) {
            a0 = 0;
            a1 = 2 * kPi;
        }
        if (!(e.c40 > 0)) return;
        if (ocs.plusZ) {
            Arc(m, e.p[0], e.c40, a0, a1);
        } else if (ocs.minusZ) {
            // Seen from below the arc runs the other way.
            const Pt c{-e.p[0].x, e.p[0].y, -e.p[0].z};
            if (!full) {
                const double s = 2 * kPi - a1 + kPi, f = 2 * kPi - a0 + kPi;
                a0 = s;
                a1 = f;
            }
            Arc(m, c, e.c40, a0, a1);
        } else {
            const double span = PositiveSpan(a1 - a0);
            const double r = e.c40;
            Curve(m, [&](double t) {
                const double a = a0 + t * span;
                return ocs.ToWcs({e.p[0].x + r * std::cos(a), e.p[0].y + r * std::sin(a), e.p[0].z});
            });
        }
        Count(IDxfImportStatus::cArc, out_.Arcs);
    }

    void Ellipse(const Entity& e, const Affine& m) {
        const Pt c = e.p[0], major = e.p[1];
        Pt n = e.ext;
        const double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (nl < 1e-12) n = {0, 0, 1};
        else n = {n.x / nl, n.y / nl, n.z / nl};
        const double ratio = e.c40;
        if (!(ratio > 0) || std::hypot(major.x, major.y, major.z) < kEps) return;
        // The minor axis: the normal across the major axis, times the ratio.
        const Pt minor{ratio * (n.y * major.z - n.z * major.y), ratio * (n.z * major.x - n.x * major.z),
                       ratio * (n.x * major.y - n.y * major.x)};
        double t0 = e.has41 ? e.c41 : 0, t1 = e.has42 ? e.c42 : 2 * kPi;
        double span = PositiveSpan(t1 - t0);
        if (span > 2 * kPi + 1e-12) span = 2 * kPi;
        t0 = TurnRadians(t0);  // only the start counts from here: a turn more or less is the same point
        const bool flat = std::fabs(n.x) < 1e-9 && std::fabs(n.y) < 1e-9;
        if (flat && std::fabs(ratio - 1) < 1e-12) {
            // A circle after all: one arc.
            const double r = std::hypot(major.x, major.y);
            const double rot = std::atan2(major.y, major.x);
            double a0 = t0 + rot, a1 = t0 + span + rot;
            if (n.z < 0) {
                a0 = rot - (t0 + span);
                a1 = rot - t0;
            }
            if (std::fabs(span - 2 * kPi) < 1e-12) {
                a0 = 0;
                a1 = 2 * kPi;
            }
            Arc(m, c, r, a0, a1);
        } else {
            Curve(m, [&](double u) {
                const double t = t0 + u * span;
                return Pt{c.x + std::cos(t) * major.x + std::sin(t) * minor.x,
                          c.y + std::cos(t) * major.y + std::sin(t) * minor.y,
                          c.z + std::cos(t) * major.z + std::sin(t) * minor.z};
            });
        }
        Count(IDxfImportStatus::cEllipse, out_.Ellipses);
    }

    void Face(const Entity& e, bool solid, const Affine& m) {
        Pt c[4] = {e.p[0], e.p[1], e.p[2], e.p[3]};
        if (solid) {
            // Corners of a solid or trace go 1, 2, 4, 3 round the outline;
            // they lie in the entity's plane.
            std::swap(c[2], c[3]);
            const Ocs ocs(e.ext);
            for (Pt& p : c) p = ocs.ToWcs(p);
        }
        const bool triangle = solid ? (Near(c[2].x, c[1].x) && Near(c[2].y, c[1].y) && Near(c[2].z, c[1].z))
                                    : (Near(c[3].x, c[2].x) && Near(c[3].y, c[2].y) && Near(c[3].z, c[2].z));
        if (triangle && solid) {
            // Three corners: the fourth repeats the third, which now stands second.
            Line(m, c[0], c[1]);
            Line(m, c[1], c[3]);
            Line(m, c[3], c[0]);
        } else if (triangle) {
            Line(m, c[0], c[1]);
            Line(m, c[1], c[2]);
            Line(m, c[2], c[0]);
        } else {
            Line(m, c[0], c[1]);
            Line(m, c[1], c[2]);
            Line(m, c[2], c[3]);
            Line(m, c[3], c[0]);
        }
        Count(IDxfImportStatus::cFace, out_.Faces);
    }

    void Polyline(TDxfGroupReader& r, Entity& head, bool take, int depth, const Affine& m) {
        Count(IDxfImportStatus::cPolyline, out_.Polylines);
        const int flags = head.c70;
        const bool closed = flags & 1, splineFit = flags & 4, threeD = flags & 8, mesh = flags & (16 | 64);
        const Ocs ocs(threeD ? Pt{0, 0, 1} : head.ext);
        const double elevation = head.p[0].z;
        const int polyColour = colour_, polyLayer = layer_;
        struct V {
            Pt p;
            double bulge;
        };
        std::vector<V> plain, fitted, frame;
        Entity v;
        TDxfGroup g;
        for (;;) {
            const size_t start = r.Offset();
            if (!r.Next(g)) break;
            if (g.Code != 0) continue;
            const std::string_view t = Trim(g.Value);
            if (t == "SEQEND") {
                ReadEntity(r, t, v, false);
                break;
            }
            if (t != "VERTEX") {
                r.Seek(start);  // a polyline without its end: the entity goes on
                break;
            }
            ReadEntity(r, t, v, false);
            if (r.Truncated()) {
                Truncation("POLYLINE");
                return;
            }
            const int vf = v.c70;
            Pt p = v.p[0];
            if (!threeD) p.z = elevation;
            auto add = [&](std::vector<V>& list) {
                if (!list.empty() && !(std::fabs(list.back().p.x - p.x) >= kEps || std::fabs(list.back().p.y - p.y) >= kEps))
                    return;
                if (list.size() >= kMaxEntityPoints) throw TooLarge{};
                list.push_back({p, v.c42});
            };
            if (vf & 16) add(frame);
            else if (vf & 8) add(fitted), add(plain);
            else add(plain);
        }
        colour_ = polyColour;
        layer_ = polyLayer;
        if (!take) return;
        if (mesh) {
            ++out_.NotConverted[flags & 64 ? "POLYLINE (polyface mesh)" : "POLYLINE (3D mesh)"];
            return;
        }
        if (splineFit && fitted.size() < 2 && frame.size() >= 2) {
            // Only the frame is stored: the curve through it.
            std::vector<Pt> pts;
            for (const V& x : frame) pts.push_back(ocs.ToWcs(x.p));
            if (closed) pts.push_back(pts.front());
            FitPointCurve(pts, 3, m);
            return;
        }
        const std::vector<V>& list = splineFit && fitted.size() >= 2 ? fitted : plain;
        for (size_t k = 1; k < list.size(); ++k) OcsSegment(m, ocs, list[k - 1].p, list[k].p, splineFit ? 0 : list[k - 1].bulge);
        if (closed && list.size() > 1) OcsSegment(m, ocs, list.back().p, list.front().p, splineFit ? 0 : list.back().bulge);
    }

    void LightPolyline(Entity& e, const Affine& m) {
        const bool closed = e.c70 & 1;
        const Ocs ocs(e.ext);
        e.bulges.resize(e.v10.size(), 0.0);
        for (Pt& p : e.v10) p.z = e.c38;
        for (size_t k = 1; k < e.v10.size(); ++k) OcsSegment(m, ocs, e.v10[k - 1], e.v10[k], e.bulges[k - 1]);
        if (closed && e.v10.size() > 1) OcsSegment(m, ocs, e.v10.back(), e.v10.front(), e.bulges.back());
        Count(IDxfImportStatus::cPolyline, out_.Polylines);
    }

    // The B-spline (rational with weights) of degree p at u (de Boor).
    static Pt DeBoor(int p, const std::vector<double>& U, const std::vector<Pt>& P, const std::vector<double>& W, double u) {
        const int n = static_cast<int>(P.size()) - 1;
        int k = p;
        while (k < n && u >= U[static_cast<size_t>(k + 1)]) ++k;
        struct H {
            double x, y, z, w;
        };
        H d[32];
        for (int j = 0; j <= p; ++j) {
            const Pt& q = P[static_cast<size_t>(j + k - p)];
            const double w = W.empty() ? 1.0 : W[static_cast<size_t>(j + k - p)];
            d[j] = {q.x * w, q.y * w, q.z * w, w};
        }
        for (int r = 1; r <= p; ++r)
            for (int j = p; j >= r; --j) {
                const double lo = U[static_cast<size_t>(j + k - p)], hi = U[static_cast<size_t>(j + 1 + k - r)];
                const double a = hi - lo > 0 ? (u - lo) / (hi - lo) : 0;
                d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
                        (1 - a) * d[j - 1].z + a * d[j].z, (1 - a) * d[j - 1].w + a * d[j].w};
            }
        const double w = d[p].w != 0 ? d[p].w : 1;
        return {d[p].x / w, d[p].y / w, d[p].z / w};
    }

    static std::vector<double> ClampedKnots(int n, int p) {
        std::vector<double> U;
        for (int i = 0; i <= p; ++i) U.push_back(0);
        for (int i = 1; i <= n - p; ++i) U.push_back(static_cast<double>(i) / (n - p + 1));
        for (int i = 0; i <= p; ++i) U.push_back(1);
        return U;
    }

    void BSpline(int p, std::vector<double> U, const std::vector<Pt>& P, const std::vector<double>& W, const Affine& m) {
        const int n = static_cast<int>(P.size());
        if (n < 2) return;
        p = std::clamp(p, 1, std::min(n - 1, 25));
        bool ok = static_cast<int>(U.size()) == n + p + 1;
        for (size_t i = 1; ok && i < U.size(); ++i) ok = U[i] >= U[i - 1];
        if (!ok || !(U[static_cast<size_t>(n)] > U[static_cast<size_t>(p)])) U = ClampedKnots(n, p);
        const double u0 = U[static_cast<size_t>(p)], u1 = U[static_cast<size_t>(n)];
        std::vector<double> weights = W;
        if (weights.size() != P.size()) weights.clear();
        for (double& w : weights)
            if (!(w > 0)) w = 1;
        Curve(m, [&](double t) { return DeBoor(p, U, P, weights, std::min(u1, u0 + t * (u1 - u0))); });
    }

    // The cubic (or lower) B-spline through the points, chord-length
    // parameters and averaged knots (global interpolation).
    void FitPointCurve(const std::vector<Pt>& Q, int degree, const Affine& m) {
        const int n = static_cast<int>(Q.size());
        if (n < 2) return;
        if (static_cast<size_t>(n) > kMaxFitPoints) {
            std::vector<Pt> pts;
            for (const Pt& q : Q) pts.push_back(m.Apply(q));
            Polyline(pts);
            return;
        }
        const int p = std::clamp(degree, 1, n - 1);
        std::vector<double> u(static_cast<size_t>(n), 0.0);
        double total = 0;
        for (int k = 1; k < n; ++k)
            total += std::hypot(Q[static_cast<size_t>(k)].x - Q[static_cast<size_t>(k - 1)].x,
                                Q[static_cast<size_t>(k)].y - Q[static_cast<size_t>(k - 1)].y,
                                Q[static_cast<size_t>(k)].z - Q[static_cast<size_t>(k - 1)].z);
        if (!(total > 0)) return;
        double run = 0;
        for (int k = 1; k < n; ++k) {
            run += std::hypot(Q[static_cast<size_t>(k)].x - Q[static_cast<size_t>(k - 1)].x,
                              Q[static_cast<size_t>(k)].y - Q[static_cast<size_t>(k - 1)].y,
                              Q[static_cast<size_t>(k)].z - Q[static_cast<size_t>(k - 1)].z);
            u[static_cast<size_t>(k)] = run / total;
        }
        u.back() = 1;
        std::vector<double> U(static_cast<size_t>(n + p + 1), 0.0);
        for (int i = n; i < n + p + 1; ++i) U[static_cast<size_t>(i)] = 1;
        for (int j = 1; j <= n - 1 - p; ++j) {
            double s = 0;
            for (int i = j; i < j + p; ++i) s += u[static_cast<size_t>(i)];
            U[static_cast<size_t>(j + p)] = s / p;
        }
        // The basis matrix and its solution, column by column for x, y, z.
        std::vector<double> A(static_cast<size_t>(n * n), 0.0);
        for (int k = 0; k < n; ++k) {
            // The basis functions at u_k (Cox-de Boor).
            const double t = u[static_cast<size_t>(k)];
            std::vector<double> N(static_cast<size_t>(n + p), 0.0);
            int span = p;
            while (span < n - 1 && t >= U[static_cast<size_t>(span + 1)]) ++span;
            N[static_cast<size_t>(span)] = 1;
            for (int d = 1; d <= p; ++d)
                for (int i = span - d; i <= span; ++i) {
                    if (i < 0) continue;
                    double v = 0;
                    const double l0 = U[static_cast<size_t>(i + d)] - U[static_cast<size_t>(i)];
                    const double l1 = U[static_cast<size_t>(i + d + 1)] - U[static_cast<size_t>(i + 1)];
                    if (l0 > 0) v += (t - U[static_cast<size_t>(i)]) / l0 * N[static_cast<size_t>(i)];
                    if (l1 > 0 && i + 1 < n + p) v += (U[static_cast<size_t>(i + d + 1)] - t) / l1 * N[static_cast<size_t>(i + 1)];
                    N[static_cast<size_t>(i)] = v;
                }
            for (int i = 0; i < n; ++i) A[static_cast<size_t>(k * n + i)] = N[static_cast<size_t>(i)];
        }
        std::vector<Pt> P;
        if (!Solve(std::move(A), Q, n, P)) return;
        BSpline(p, U, P, {}, m);
    }

    // The curve CAD programs draw through a spline's fit points: a cubic
    // through every point, its parameters by chord length, whose end
    // derivatives are the end tangents (given, or else estimated from the
    // first and last three points) scaled to the total chord length.
    void CadFitPointCurve(const std::vector<Pt>& Q, const Pt* startTangent, const Pt* endTangent, const Affine& m) {
        const int n = static_cast<int>(Q.size());
        if (n < 2) return;
        if (static_cast<size_t>(n) > kMaxFitPoints) {
            std::vector<Pt> pts;
            for (const Pt& q : Q) pts.push_back(m.Apply(q));
            Polyline(pts);
            return;
        }
        auto sub = [](const Pt& a, const Pt& b) { return Pt{a.x - b.x, a.y - b.y, a.z - b.z}; };
        auto norm = [](const Pt& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); };
        std::vector<double> u(static_cast<size_t>(n), 0.0);
        for (int k = 1; k < n; ++k)
            u[static_cast<size_t>(k)] = u[static_cast<size_t>(k - 1)] + norm(sub(Q[static_cast<size_t>(k)], Q[static_cast<size_t>(k - 1)]));
        const double total = u.back();
        if (!(total > 0) || !std::isfinite(total)) return;
        for (double& v : u) v /= total;
        u.back() = 1;
        // A tangent of the given direction whose length is the chord length.
        auto derivative = [&](const Pt* given, const Pt& estimate) {
            Pt t = given && norm(*given) > 0 ? *given : estimate;
            const double l = norm(t);
            if (!(l > 0)) t = estimate;
            const double k = total / norm(t);
            return Pt{t.x * k, t.y * k, t.z * k};
        };
        // Without tangents: the direction of the parabola through the first
        // (last) three points, 3 q1 - q2 of the first two chords.
        auto estimate = [&](const Pt& a, const Pt& b, const Pt* c) {
            const Pt q1 = sub(b, a);
            if (!c) return q1;
            const Pt q2 = sub(*c, b);
            const Pt t{3 * q1.x - q2.x, 3 * q1.y - q2.y, 3 * q1.z - q2.z};
            return norm(t) > 0 ? t : q1;
        };
        const Pt d0 = derivative(startTangent, estimate(Q[0], Q[1], n > 2 ? &Q[2] : nullptr));
        const Pt back = estimate(Q[static_cast<size_t>(n - 1)], Q[static_cast<size_t>(n - 2)], n > 2 ? &Q[static_cast<size_t>(n - 3)] : nullptr);
        const Pt d1 = derivative(endTangent, {-back.x, -back.y, -back.z});
        // n + 2 control points; the knots are the parameters, clamped.
        const int M = n + 2, p = 3;
        std::vector<double> U(static_cast<size_t>(M + p + 1), 0.0);
        for (int k = 1; k <= n - 2; ++k) U[static_cast<size_t>(k + p)] = u[static_cast<size_t>(k)];
        for (int k = M; k < M + p + 1; ++k) U[static_cast<size_t>(k)] = 1;
        std::vector<double> A(static_cast<size_t>(M * M), 0.0);
        std::vector<Pt> rhs(static_cast<size_t>(M));
        auto row = [&](int r) { return &A[static_cast<size_t>(r * M)]; };
        row(0)[0] = 1;
        rhs[0] = Q[0];
        const double a1 = U[static_cast<size_t>(p + 1)] / p, a2 = (1 - U[static_cast<size_t>(M - 1)]) / p;
        row(1)[1] = 1;
        rhs[1] = {Q[0].x + a1 * d0.x, Q[0].y + a1 * d0.y, Q[0].z + a1 * d0.z};
        for (int k = 1; k <= n - 2; ++k) {
            BasisAt(p, U, M, u[static_cast<size_t>(k)], row(k + 1));
            rhs[static_cast<size_t>(k + 1)] = Q[static_cast<size_t>(k)];
        }
        const Pt& last = Q[static_cast<size_t>(n - 1)];
        row(M - 2)[M - 2] = 1;
        rhs[static_cast<size_t>(M - 2)] = {last.x - a2 * d1.x, last.y - a2 * d1.y, last.z - a2 * d1.z};
        row(M - 1)[M - 1] = 1;
        rhs[static_cast<size_t>(M - 1)] = last;
        std::vector<Pt> P;
        if (!Solve(A, rhs, M, P)) return;
        BSpline(p, U, P, {}, m);
    }

    // The values of the M basis functions of degree p at t.
    static void BasisAt(int p, const std::vector<double>& U, int M, double t, double* N) {
        int span = p;
        while (span < M - 1 && t >= U[static_cast<size_t>(span + 1)]) ++span;
        std::vector<double> b(static_cast<size_t>(p + 1), 0.0), left(static_cast<size_t>(p + 1)), right(static_cast<size_t>(p + 1));
        b[0] = 1;
        for (int j = 1; j <= p; ++j) {
            left[static_cast<size_t>(j)] = t - U[static_cast<size_t>(span + 1 - j)];
            right[static_cast<size_t>(j)] = U[static_cast<size_t>(span + j)] - t;
            double saved = 0;
            for (int r = 0; r < j; ++r) {
                const double den = right[static_cast<size_t>(r + 1)] + left[static_cast<size_t>(j - r)];
                const double tmp = den != 0 ? b[static_cast<size_t>(r)] / den : 0;
                b[static_cast<size_t>(r)] = saved + right[static_cast<size_t>(r + 1)] * tmp;
                saved = left[static_cast<size_t>(j - r)] * tmp;
            }
            b[static_cast<size_t>(j)] = saved;
        }
        for (int j = 0; j <= p; ++j) N[span - p + j] = b[static_cast<size_t>(j)];
    }

    // Gaussian elimination with partial pivoting, for x, y and z at once.
    static bool Solve(std::vector<double> A, std::vector<Pt> rhs, int n, std::vector<Pt>& P) {
        for (int c = 0; c < n; ++c) {
            int piv = c;
            for (int r = c + 1; r < n; ++r)
                if (std::fabs(A[static_cast<size_t>(r * n + c)]) > std::fabs(A[static_cast<size_t>(piv * n + c)])) piv = r;
            if (std::fabs(A[static_cast<size_t>(piv * n + c)]) < 1e-14) return false;
            if (piv != c) {
                for (int k = 0; k < n; ++k) std::swap(A[static_cast<size_t>(c * n + k)], A[static_cast<size_t>(piv * n + k)]);
                std::swap(rhs[static_cast<size_t>(c)], rhs[static_cast<size_t>(piv)]);
            }
            for (int r = c + 1; r < n; ++r) {
                const double f = A[static_cast<size_t>(r * n + c)] / A[static_cast<size_t>(c * n + c)];
                if (f == 0) continue;
                for (int k = c; k < n; ++k) A[static_cast<size_t>(r * n + k)] -= f * A[static_cast<size_t>(c * n + k)];
                rhs[static_cast<size_t>(r)].x -= f * rhs[static_cast<size_t>(c)].x;
                rhs[static_cast<size_t>(r)].y -= f * rhs[static_cast<size_t>(c)].y;
                rhs[static_cast<size_t>(r)].z -= f * rhs[static_cast<size_t>(c)].z;
            }
        }
        P.assign(static_cast<size_t>(n), Pt{});
        for (int r = n - 1; r >= 0; --r) {
            Pt s = rhs[static_cast<size_t>(r)];
            for (int k = r + 1; k < n; ++k) {
                const double a = A[static_cast<size_t>(r * n + k)];
                s.x -= a * P[static_cast<size_t>(k)].x;
                s.y -= a * P[static_cast<size_t>(k)].y;
                s.z -= a * P[static_cast<size_t>(k)].z;
            }
            const double d = A[static_cast<size_t>(r * n + r)];
            P[static_cast<size_t>(r)] = {s.x / d, s.y / d, s.z / d};
        }
        return true;
    }

    void Spline(Entity& e, const Affine& m) {
        Count(IDxfImportStatus::cSpline, out_.Splines);
        const int degree = e.c71 > 0 ? e.c71 : 3;
        const bool closed = e.c70 & 1;
        if (e.has73 && e.c73 != static_cast<int>(e.v10.size()) && !e.v10.empty()) Message("Spline # of Points Mis-Match");
        if (e.v10.size() >= 2) {
            BSpline(degree, e.knots, e.v10, e.weights, m);
            const Pt& a = e.v10.front();
            const Pt& b = e.v10.back();
            // A closed spline whose control points do not come round is closed by a line.
            if (closed && !(e.c70 & 2) && !(Near(a.x, b.x) && Near(a.y, b.y))) Line(m, b, a);
        } else if (e.v11.size() >= 2) {
            std::vector<Pt> q = e.v11;
            if (closed && !(Near(q.front().x, q.back().x) && Near(q.front().y, q.back().y))) q.push_back(q.front());
            CadFitPointCurve(q, e.has12 ? &e.p[2] : nullptr, e.has13 ? &e.p[3] : nullptr, m);
        } else {
            Message("Spline Interpolation Data Missing from DXF file, Skipping");
        }
        Message("Spline Converted to Lines/Arcs");
    }

    void Insert(const Entity& e, int depth, const Affine& m, bool dimension) {
        if (!e.hasName || e.name.empty()) return;
        if (depth + 1 > kMaxDepth) {
            ++out_.NotConverted["INSERT (nested deeper than 5 levels)"];
            return;
        }
        const std::string name(e.name);
        auto it = blocks_.find(name);
        if (it == blocks_.end()) {
            ++out_.NotConverted[dimension ? "DIMENSION (block not found)" : "INSERT (block not found)"];
            return;
        }
        Operation(std::string(depth > 0 ? "Inserting Nested Block [" : "Inserting Block [") + name + "] ...");
        const Block& b = it->second;
        if (dimension) {
            ProcessRange(b.begin, b.end, depth + 1, m);
            return;
        }
        // Scales near zero (or not given) are 1.
        const double sx = e.has41 && std::fabs(e.c41) > kEps ? e.c41 : 1;
        const double sy = e.has42 && std::fabs(e.c42) > kEps ? e.c42 : 1;
        const double rot = e.c50;
        // Rows and columns of an insert array, within the output cap.
        const int cols = std::max(1, e.c70), rows = std::max(1, e.c71);
        if (static_cast<long long>(cols) * rows > 100'000) throw TooLarge{};
        // Nested arrays multiply: their entities are counted first, so that a
        // fan-out past the cap is refused before anything is built.
        if (double(out_.Records.size()) + double(cols) * double(rows) * BlockWeight(name, depth + 1) >
            double(o_.MaxRecords))
            throw TooLarge{};
        const Ocs ocs(e.ext);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                const double ox = col * e.c44, oy = row * e.c45;
                Pt ins{e.p[0].x + ox * std::cos(rot) - oy * std::sin(rot), e.p[0].y + ox * std::sin(rot) + oy * std::cos(rot),
                       e.p[0].z};
                Affine level;
                const double cs = std::cos(rot), sn = std::sin(rot);
                level.a = cs * sx;
                level.b = -sn * sy;
                level.c = sn * sx;
                level.d = cs * sy;
                level.tx = ins.x - (level.a * b.base.x + level.b * b.base.y);
                level.ty = ins.y - (level.c * b.base.x + level.d * b.base.y);
                if (ocs.minusZ) {  // an insert seen from below is mirrored in x
                    level.a = -level.a;
                    level.b = -level.b;
                    level.tx = -level.tx;
                }
                const int savedColour = colour_, savedLayer = layer_;
                ProcessRange(b.begin, b.end, depth + 1, m.After(level));
                colour_ = savedColour;
                layer_ = savedLayer;
            }
        Operation("Processing Entities ...");
    }

    // The entities one insert of the block stands for at this nesting depth,
    // nested inserts and their arrays expanded: one per entity (a polyline
    // or curve counts once, however many records it makes). An insert
    // deeper than the nesting limit counts nothing, as it draws nothing.
    double BlockWeight(const std::string& name, int depth) {
        if (depth > kMaxDepth) return 0;
        const std::string memo = std::to_string(depth) + '\n' + name;
        if (auto w = weights_.find(memo); w != weights_.end()) return w->second;
        auto it = blocks_.find(name);
        if (it == blocks_.end()) return 0;
        weights_[memo] = 0;  // a block inserting itself ends at the nesting limit anyway
        TDxfGroupReader r(bytes_.substr(0, it->second.end));
        r.Seek(it->second.begin);
        TDxfGroup g;
        double total = 0;
        std::string type, inserted;
        int cols = 1, rows = 1;
        auto close = [&] {
            if (type == "INSERT") {
                if (!inserted.empty())
                    total += double(std::max(1, cols)) * double(std::max(1, rows)) * BlockWeight(inserted, depth + 1);
            } else if (type == "DIMENSION") {
                if (!inserted.empty()) total += BlockWeight(inserted, depth + 1);
            } else if (!type.empty() && type != "VERTEX" && type != "SEQEND" && type != "ENDBLK" && type != "ATTRIB") {
                total += 1;
            }
        };
        while (r.Next(g)) {
            if (g.Code == 0) {
                close();
                type = std::string(Trim(g.Value));
                inserted.clear();
                cols = rows = 1;
                if (type == "ENDBLK") break;
            } else if (type == "INSERT" || type == "DIMENSION") {
                if (g.Code == 2) inserted = std::string(Trim(g.Value));
                else if (g.Code == 70 && type == "INSERT") cols = Int(g.Value);
                else if (g.Code == 71 && type == "INSERT") rows = Int(g.Value);
            }
        }
        close();
        weights_[memo] = total;
        return total;
    }

    void ProcessRange(size_t begin, size_t end, int depth, const Affine& m) {
        TDxfGroupReader r(bytes_.substr(0, end));
        r.Seek(begin);
        TDxfGroup g;
        while (r.Next(g)) {
            if (g.Code != 0) continue;
            const std::string_view type = Trim(g.Value);
            if (type == "ENDSEC" && depth == 0) break;
            Process(r, type, depth, m);
        }
    }

    std::string_view bytes_;
    const TDxfImportOptions& o_;
    IDxfImportStatus* s_;
    TDxfImport& out_;
    bool all_ = true;
    int selection_ = 0;
    double tolerance_ = 0.005;
    int colour_ = 1;
    int layer_ = 0;
    std::vector<std::string> layers_;
    std::unordered_map<std::string, int> layerIndex_;
    std::unordered_map<std::string, Block> blocks_;
    std::unordered_map<std::string, double> weights_;  // BlockWeight by depth and name
    Block pendingBlock_;
    std::string pendingBlockName_;
    bool tableStart_ = false, layerRecord_ = false;
    bool entitiesFound_ = false;
    size_t entitiesBegin_ = 0, entitiesEnd_ = 0;
    Entity scratch_[kMaxDepth + 1];
    size_t visits_ = 0;
};

}  // namespace

int MapDXFColour(int colour) {
    switch (std::abs(colour)) {
        case 1: return 12;
        case 2: return 14;
        case 3: return 10;
        case 4: return 11;
        case 5: return 9;
        case 6: return 13;
        case 8: return 8;
        case 9: return 4;
        case 10: return 6;
        case 11: return 2;
        case 12: return 3;
        case 14: return 5;
        case 15: return 7;
        default: return 1;
    }
}

bool TDxfGroupReader::Line(std::string_view& line) {
    if (p_ >= t_.size()) return false;
    const size_t start = p_;
    while (p_ < t_.size() && t_[p_] != '\n' && t_[p_] != '\r') ++p_;
    line = t_.substr(start, p_ - start);
    if (p_ < t_.size()) {
        if (t_[p_] == '\r' && p_ + 1 < t_.size() && t_[p_ + 1] == '\n') p_ += 2;
        else ++p_;
    }
    return true;
}

bool TDxfGroupReader::Next(TDxfGroup& g) {
    std::string_view code, value;
    // Empty lines between groups are passed over.
    do {
        if (!Line(code)) return false;
    } while (Trim(code).empty());
    if (!Line(value)) {
        truncated_ = true;
        return false;
    }
    long long c = 0;
    const std::string_view t = Trim(code);
    auto r = std::from_chars(t.data(), t.data() + t.size(), c);
    g.Code = r.ec == std::errc() && r.ptr == t.data() + t.size() && c >= INT32_MIN && c <= INT32_MAX ? static_cast<int>(c) : 0;
    g.Value = value;
    return true;
}

TDxfImport ImportDxfText(std::string_view bytes, const TDxfImportOptions& options, IDxfImportStatus* status) {
    TDxfImport out;
    // The first line with anything on it tells a binary file.
    {
        size_t p = 0;
        while (p < bytes.size()) {
            size_t e = p;
            while (e < bytes.size() && bytes[e] != '\n' && bytes[e] != '\r') ++e;
            std::string_view line = Trim(bytes.substr(p, e - p));
            if (!line.empty()) {
                if (line.find("Binary") != std::string_view::npos) {
                    out.Result = dxfBinary;
                    out.Messages = {"Binary DXF Files are Not Supported", "Standard ASCII DXF format is required"};
                    if (status) {
                        for (const std::string& m : out.Messages) status->AddMessage(m);
                        status->Finish();
                    }
                    return out;
                }
                break;
            }
            p = e + 1;
        }
    }
    // A drawing starts with a section (comments may come first). Anything
    // else is some other file, refused before it could pass as an empty drawing.
    {
        std::string_view body = bytes;
        if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
        TDxfGroupReader r(body);
        TDxfGroup g;
        bool found = false;
        while (r.Next(g)) {
            if (g.Code == 999) continue;
            found = g.Code == 0 && Trim(g.Value) == "SECTION";
            break;
        }
        if (!found) {
            out.Result = dxfNotDxf;
            out.Messages = {"File is Not a DXF Drawing"};
            if (status) {
                status->AddMessage(out.Messages.front());
                status->Finish();
            }
            return out;
        }
    }
    Importer im(bytes, options, status, out);
    try {
        im.Run();
    } catch (const TooLarge&) {
        out.Records.clear();
        out.Result = dxfTooLarge;
        out.Messages.push_back("Drawing Too Large, Import Stopped");
        if (status) status->AddMessage(out.Messages.back());
    } catch (const EGeometryError& e) {
        out.Records.clear();
        out.Result = dxfTooLarge;
        out.Messages.push_back(e.Message());
        if (status) status->AddMessage(out.Messages.back());
    }
    if (status) status->Finish();
    return out;
}

void ImportDXF(const std::string& dxfName, const std::string& tmgName, const std::string& layers, int32_t& result,
               bool arcFit, float tolerance, IDxfImportStatus* status) {
    std::string bytes;
    if (!platform::ReadFileBytes(dxfName, bytes)) {
        result = dxfCannotOpen;
        return;
    }
    if (status) status->SetFileName(dxfName, bytes.find('\r') == std::string::npos && !bytes.empty());
    TDxfImportOptions o;
    o.Layers = layers;
    o.ArcFit = arcFit;
    o.Tolerance = tolerance;
    TDxfImport imp = ImportDxfText(bytes, o, status);
    if (imp.Result != dxfDone) {
        result = imp.Result;
        return;
    }
    platform::AtomicFileWriter w;
    if (!w.Open(tmgName)) {
        result = dxfCannotCreate;
        return;
    }
    w.Write(TmgText(imp.Records));
    result = w.Commit() ? dxfDone : dxfCannotCreate;
}

}  // namespace nv

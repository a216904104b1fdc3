#include "platform/gui/font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "platform/base/strings.h"
#include "platform/gui/qt_internal.h"

namespace nv::platform {
namespace {

struct Alias {
    const char* name;
    const char* target;
    bool fixed;
    bool trueType;  // the original was an outline font
};

// Names the forms and settings of the original desktop use.
constexpr Alias kAliases[] = {
    {"Courier New", "Liberation Mono", true, true},  {"Courier", "Liberation Mono", true, false},
    {"Fixedsys", "Liberation Mono", true, false},    {"Terminal", "Liberation Mono", true, false},
    {"Lucida Console", "Liberation Mono", true, true}, {"Consolas", "Liberation Mono", true, true},
    {"Arial", "Liberation Sans", false, true},       {"Helvetica", "Liberation Sans", false, false},
    {"MS Sans Serif", "Liberation Sans", false, false}, {"Microsoft Sans Serif", "Liberation Sans", false, true},
    {"MS Shell Dlg", "Liberation Sans", false, false}, {"System", "Liberation Sans", false, false},
    {"Tahoma", "Liberation Sans", false, true},      {"Verdana", "Liberation Sans", false, true},
    {"Small Fonts", "Liberation Sans", false, false}, {"Times New Roman", "Liberation Serif", false, true},
    {"Times", "Liberation Serif", false, false},
};

const Alias* FindAlias(const std::string& name) {
    for (const Alias& a : kAliases)
        if (SameText(name, a.name)) return &a;
    return nullptr;
}

bool Installed(const QString& family) {
    if (!QGuiApplication::instance()) return false;
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString FirstInstalled(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (Installed(QString::fromLatin1(n))) return QString::fromLatin1(n);
    return QString::fromLatin1(*names.begin());
}

QString Fallback(bool fixed) {
    return fixed ? FirstInstalled({"Liberation Mono", "DejaVu Sans Mono"})
                 : FirstInstalled({"Liberation Sans", "DejaVu Sans"});
}

}  // namespace

std::string MapFontFamily(const std::string& requested, TFontPitch pitch) {
    if (const Alias* a = FindAlias(requested)) {
        QString t = QString::fromLatin1(a->target);
        return (Installed(t) ? t : Fallback(a->fixed)).toStdString();
    }
    QString q = FromCp1252(requested);
    if (!q.isEmpty() && Installed(q)) {
        for (const QString& f : QFontDatabase::families())
            if (f.compare(q, Qt::CaseInsensitive) == 0) return ToCp1252(f);
    }
    return Fallback(pitch == TFontPitch::fpFixed).toStdString();
}

std::vector<std::string> FixedPitchFontNames() {
    std::vector<std::string> out;
    if (QGuiApplication::instance()) {
        for (const QString& f : QFontDatabase::families())
            if (QFontDatabase::isFixedPitch(f) && !QFontDatabase::isPrivateFamily(f)) out.push_back(ToCp1252(f));
    }
    for (const Alias& a : kAliases)
        if (a.fixed) out.push_back(a.name);
    std::sort(out.begin(), out.end(), [](const std::string& x, const std::string& y) { return CompareText(x, y) < 0; });
    out.erase(std::unique(out.begin(), out.end(), [](const std::string& x, const std::string& y) { return SameText(x, y); }),
              out.end());
    return out;
}

bool IsFixedPitchFamily(const std::string& name) {
    if (const Alias* a = FindAlias(name)) return a->fixed;
    if (!QGuiApplication::instance()) return false;
    return QFontDatabase::isFixedPitch(QString::fromStdString(MapFontFamily(name)));
}

struct TFont::Cache {
    QFont font;
    QRawFont raw;
    TTextMetric metrics;
    bool fixed = false;
};

TFont::TFont() = default;
TFont::TFont(const TFont& o)
    : name_(o.name_), height_(o.height_), style_(o.style_), color_(o.color_), pitch_(o.pitch_),
      orientation_(o.orientation_) {}
TFont& TFont::operator=(const TFont& o) {
    if (this != &o) {
        name_ = o.name_;
        height_ = o.height_;
        style_ = o.style_;
        color_ = o.color_;
        pitch_ = o.pitch_;
        orientation_ = o.orientation_;
        cache_.reset();
    }
    return *this;
}
TFont::~TFont() = default;

void TFont::Changed() { cache_.reset(); }
void TFont::SetName(const std::string& name) {
    if (name != name_) { name_ = name; Changed(); }
}
int TFont::Size() const {
    return int(std::lround(double(-height_) * 72.0 / kScreenPixelsPerInch));
}
void TFont::SetSize(int points) { SetHeight(-int(std::lround(double(points) * kScreenPixelsPerInch / 72.0))); }
void TFont::SetHeight(int h) {
    if (h != height_) { height_ = h; Changed(); }
}
void TFont::SetStyle(TFontStyles s) {
    if (s != style_) { style_ = s; Changed(); }
}
void TFont::SetPitch(TFontPitch p) {
    if (p != pitch_) { pitch_ = p; Changed(); }
}

const void* TFont::NativeFont() const {
    if (!cache_) {
        auto c = std::make_unique<Cache>();
        QFont f(QString::fromStdString(MapFontFamily(name_, pitch_)));
        f.setHintingPreference(QFont::PreferFullHinting);
        f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
        f.setKerning(false);
        int px = height_ < 0 ? -height_ : height_;
        if (height_ > 0) {
            QFont probe(f);
            probe.setPixelSize(100);
            QFontMetricsF pm(probe);
            double cell = pm.ascent() + pm.descent();
            px = std::max(1, int(std::lround(height_ * 100.0 / (cell > 0 ? cell : 100.0))));
        }
        f.setPixelSize(std::max(1, px));
        f.setBold(style_ & fsBold);
        f.setItalic(style_ & fsItalic);
        f.setUnderline(style_ & fsUnderline);
        f.setStrikeOut(style_ & fsStrikeOut);
        c->font = f;
        c->raw = QRawFont::fromFont(f);
        QFontMetrics fm(f);
        QFontMetricsF fmf(f);
        TTextMetric& m = c->metrics;
        m.tmAscent = fm.ascent();
        m.tmDescent = fm.descent();
        m.tmHeight = m.tmAscent + m.tmDescent;
        m.tmInternalLeading = std::max(0, m.tmHeight - f.pixelSize());
        m.tmExternalLeading = std::max(0, fm.leading());
        c->fixed = QFontInfo(f).fixedPitch();
        if (c->fixed) {
            m.tmAveCharWidth = std::max(1, int(std::lround(fmf.horizontalAdvance(QChar('0')))));
            m.tmMaxCharWidth = m.tmAveCharWidth;
        } else {
            m.tmAveCharWidth = std::max(1, fm.averageCharWidth());
            m.tmMaxCharWidth = std::max(1, fm.maxWidth());
        }
        m.tmWeight = (style_ & fsBold) ? 700 : 400;
        m.tmFixedPitch = c->fixed;
        cache_ = std::move(c);
    }
    return &cache_->font;
}

TTextMetric TFont::Metrics() const {
    NativeFont();
    return cache_->metrics;
}

int TFont::TextWidth(const std::string& text) const {
    NativeFont();
    if (cache_->fixed) return int(text.size()) * cache_->metrics.tmAveCharWidth;
    return QFontMetrics(cache_->font).horizontalAdvance(FromCp1252(text));
}

std::string TFont::ResolvedFamily() const { return MapFontFamily(name_, pitch_); }

bool TFont::IsTrueType() const {
    if (const Alias* a = FindAlias(name_)) return a->trueType;
    return true;
}

QFont ToQFont(const TFont& font) { return *static_cast<const QFont*>(font.NativeFont()); }

const void* TFont::NativeRawFont() const {
    NativeFont();
    return &cache_->raw;
}

const QRawFont& RawFontOf(const TFont& font) { return *static_cast<const QRawFont*>(font.NativeRawFont()); }

}  // namespace nv::platform

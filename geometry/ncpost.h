#pragma once
// The tool-path writer every code generator writes through. It turns moves
// into modal NC blocks after the current machine's settings, or into DXF
// entities for a DXF machine, and hands the program over on the clipboard.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/exception.h"

namespace nv {

// The machine settings the writer reads. The caller fills them from the
// setup store of the current machine.
struct TNcPostSettings {
    int NumberFormat = 1;                // 1 decimal point, 2 leading, 3 trailing, 4 leading and trailing zeros
    int ArcType = 0;                     // 0 none, 1..5 centre words, 6 linear moves for arcs
    int MachineType = 0;                 // 0 Mill, 1 Lathe, 2 DXF File, 3 Not Used
    bool Absolute = true;                // absolute coordinates, else incremental
    std::string LeadingDigits = "3";     // integer digits of a number word, as typed
    std::string TrailingDigits = "4";    // decimal digits of a number word, as typed
    int LatheFormat = 0;                 // item of the lathe X output form (diameter or radius, sign)
    std::string RapidCode = "G00";
    std::string LinearCode = "G01";
    std::string CwCode = "G02";
    std::string CcwCode = "G03";
};

// Where the writer gets the current machine's settings: LoadMachine makes the
// named machine the current one; Current is read at every call that needs it.
class TNcPostSettingsSource {
public:
    virtual ~TNcPostSettingsSource() = default;
    virtual void LoadMachine(const std::string& name) = 0;
    virtual const TNcPostSettings& Current() const = 0;
};

// A source holding one set of settings, for generators that already know them
// and for tests.
class TFixedNcPostSettings : public TNcPostSettingsSource {
public:
    TFixedNcPostSettings() = default;
    explicit TFixedNcPostSettings(TNcPostSettings s) : Settings(std::move(s)) {}
    void LoadMachine(const std::string& name) override { LoadedMachine = name; }
    const TNcPostSettings& Current() const override { return Settings; }

    TNcPostSettings Settings;
    std::string LoadedMachine;
};

// A refused program: a tolerance or size that would give wrong or unbounded output.
class ENcPostError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The input box of the arc tolerance: caption, prompt and the text to edit;
// true for OK. Installed by the GUI; without one the tolerance stays.
using NcInputQuery = std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)>;
NcInputQuery SetNcInputQuery(NcInputQuery query);  // returns the previous one

class tncpost {
public:
    // The most lines a program may have; more is refused with ENcPostError.
    static constexpr size_t kMaxProgramLines = 1'000'000;

    explicit tncpost(TNcPostSettingsSource& settings) : settings_(settings) {}

    void SetMachine(const std::string& name);
    void BeginProgram();
    void AskArcTolerance();
    void SetRotation(double angle, double centreX, double centreY);
    void SetToolValue(double value) { toolValue_ = value; }
    void SetLatheComp(bool side, int mode);
    void ClearLatheComp(bool clear);
    void SetPendingText(const std::string& text) { pendingText_ = text; }
    void SetTextFirst() { textFirst_ = true; }
    void LinearMove(bool rapid, double x, double y, double z, double feed);
    void ArcMove(bool ccw, double x, double y, double z, double centreX, double centreY, double feed);
    void DrillPoint(int cycle, double x, double y, double z, double r, double peck, double feed);
    void ZMove(bool rapid, double z, double feed);
    void AddDwell(double seconds);
    void AddLine(const std::string& text);
    void CancelCycle();
    void EndProgram();
    void CopyToClipboard() const;
    void GetPosition(double& x, double& y, double& z) const;
    double GetY() const { return posY_; }
    double GetZ() const { return posZ_; }
    bool IsMill() const { return !lathe_; }
    // Whether the current machine's settings are a lathe's (before BeginProgram too).
    bool LatheMachine() const { return settings_.Current().MachineType == 1; }
    void ApplyLatheComp(double& x, double& y, double& z, double& centreX, double& centreY) const;

    const std::vector<std::string>& Lines() const { return lines_; }
    double ArcTolerance() const { return arcTolerance_; }
    // Sets the linearise tolerance directly; refused unless positive and finite.
    void SetArcTolerance(double tolerance);

private:
    bool DxfMode() const { return settings_.Current().MachineType == 2; }
    void Append(const std::string& line);
    std::string Num(double v) const;
    // A coordinate word when the value changes (or is not known yet).
    void CoordWord(std::string& block, char letter, double value, double position, bool known, double factor) const;
    // Rules common to every NC block; returns true when the block was written.
    bool WriteBlock(std::string words, bool feedMove, double feed, const std::string& code);
    std::string MotionCode(int mode) const;
    void Rotate(double& x, double& y) const;
    void DxfLine(double x1, double y1, double x2, double y2);
    void LinearisedArc(bool ccw, double x, double y, double z, double cx, double cy, double feed, double r,
                       double startAngle, double sweep);

    TNcPostSettingsSource& settings_;
    std::vector<std::string> lines_;
    std::string pendingText_;
    int modeNow_ = 0;
    int modeLast_ = 0;
    double rotAngle_ = 0, rotX_ = 0, rotY_ = 0;
    double arcTolerance_ = 0;
    double posX_ = 0, posY_ = 0, posZ_ = 0;
    // Whether each coordinate of the position (and the R plane) is known:
    // an absolute program starts with none known, so the first move writes all.
    bool knownX_ = true, knownY_ = true, knownZ_ = true;
    double rPlane_ = 0;
    // The depth of the active canned cycle, which its Z word repeats only on
    // change; not where the tool is (after a hole it is back at a plane).
    double cycleZ_ = 0;
    bool knownCycleZ_ = false;
    // An incremental cycle: the level it began at and its Z and R words in force.
    double cycleStartZ_ = 0, cycleZWord_ = 0, cycleRWord_ = 0;
    bool knownR_ = true;
    double lastPeck_ = 0;
    double lastFeed_ = 0;
    double latheFactor_ = 0;
    double toolValue_ = 0;
    bool textFirst_ = false;
    bool linearise_ = false;
    bool absolute_ = false;
    bool lathe_ = false;
    int compMode_ = 0;
    int numberKind_ = 0;
    int leading_ = 0;
    int trailing_ = 0;
};

}  // namespace nv

#include "workshop/dxf_stat_dlg.h"

#include <memory>

#include "platform/base/files.h"
#include "platform/gui/application.h"
#include "platform/gui/group_box.h"
#include "platform/gui/panel.h"

namespace nv {

using namespace platform;

namespace {

// The least time between two repaints while an import runs.
constexpr uint32_t kRefreshMs = 100;

TLabel* MakeLabel(TWinControl* parent, const std::string& caption, int x, int y, int w) {
    auto* l = new TLabel(parent);
    l->SetParentControl(parent);
    l->SetCaption(caption);
    l->SetBounds(x, y, w, 16);
    l->SetVisible(true);
    return l;
}

// Counters in the order of the group's labels; the last three have no count.
constexpr const char* kCounterCaptions[] = {"Points :", "Lines:", "Arcs:", "Dimensions: ", "Text:", "3D Faces:",
                                            "Blocks:", "PolyLines:", "Ellipse's:", "Splines:"};

int CounterIndex(IDxfImportStatus::TCounter c) {
    switch (c) {
        case IDxfImportStatus::cPoint: return 0;
        case IDxfImportStatus::cLine: return 1;
        case IDxfImportStatus::cArc: return 2;
        case IDxfImportStatus::cText: return 4;
        case IDxfImportStatus::cFace: return 5;
        case IDxfImportStatus::cPolyline: return 7;
        case IDxfImportStatus::cSpline: return 9;
        case IDxfImportStatus::cEllipse: return 8;
    }
    return 0;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TDXFStatDlg::TDXFStatDlg() : TForm(nullptr) {
    SetCaption("DXF Import Status");
    SetBounds(0, 0, 520, 330);
    MakeLabel(this, "File Name :", 8, 8, 90);
    Label2 = MakeLabel(this, "", 100, 8, 400);
    MakeLabel(this, "DXF Version :", 8, 28, 90);
    Label4 = MakeLabel(this, "", 100, 28, 200);
    MakeLabel(this, "Current Operation: ", 8, 52, 120);
    auto* panel = new TPanel(this, this);
    panel->SetPanelColor(clAqua);
    panel->SetBounds(130, 48, 370, 22);
    Label22 = MakeLabel(panel, "", 4, 3, 360);
    MakeLabel(this, "Diagnostic Messages", 8, 80, 200);
    ListBox1 = new TListBox(this, this);
    ListBox1->SetBounds(8, 98, 290, 190);
    auto* group = new TGroupBox(this, this, "Import Statistics");
    group->SetBounds(308, 80, 200, 208);
    for (size_t k = 0; k < counters_.size(); ++k) {
        const int y = 18 + static_cast<int>(k) * 18;
        MakeLabel(group, kCounterCaptions[k], 8, y, 90);
        counters_[k] = {kCounterCaptions[k], MakeLabel(group, "0", 110, y, 80), 0, k != 3 && k != 6 && k != 8};
    }
    // Ellipses are counted too: the reader converts them.
    counters_[8].counted = true;
    Button1 = new TButton(this, this, "&Close");
    Button1->SetBounds(214, 296, 90, 26);
    Button1->OnClick = [this] { Button1Click(); };
    Button1->SetEnabled(false);
    // Esc closes it too once the import is done (as Close and Alt+C do).
    OnEscape = [this] {
        if (!Button1->Enabled()) return false;
        Button1Click();
        return true;
    };
}

TDXFStatDlg::~TDXFStatDlg() = default;

void TDXFStatDlg::FormShow() {
    Label2->SetCaption("");
    Label4->SetCaption("Unknown");
    Label22->SetCaption("");
    messages_.clear();
    ListBox1->SetItems({});
    for (Counter& c : counters_) {
        c.count = 0;
        c.value->SetCaption(c.counted ? "0" : "N/A");
    }
    Button1->SetEnabled(false);
    refreshes_ = 0;
    lastRefresh_ = 0;
    dirty_ = false;
    // Shown from the modal workshop: usable there and out of the drawing's middle.
    ShowOverModalForm();
    Refresh();
}

std::string TDXFStatDlg::VersionName(const std::string& code) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"AC1006", "Rev 10"},      {"AC1009", "Rev 11/12"},    {"AC1012", "Rev 13"},
        {"AC1014", "Rev 14"},      {"AC1015", "Rev 2000/2"},   {"AC1018", "Rev 2004/5/6"},
        {"AC1021", "Rev 2007/8/9"}, {"AC1024", "Rev 2010/11/12"}, {"AC1027", "Rev 2013/14"},
    };
    for (const auto& [c, n] : kNames)
        if (code == c) return n;
    return "Unknown";
}

void TDXFStatDlg::SetFileName(const std::string& name, bool unixFormat) {
    FormShow();
    Label2->SetCaption(BaseName(name));
    if (unixFormat) AddMessage("Unix Format File");
    Changed();
}

void TDXFStatDlg::SetVersion(const std::string& code) {
    Label4->SetCaption(VersionName(code));
    Changed();
}

void TDXFStatDlg::SetOperation(const std::string& text) {
    Label22->SetCaption(text);
    Changed();
}

void TDXFStatDlg::AddMessage(const std::string& text) {
    messages_.push_back(text);
    dirty_ = true;
    Changed();
}

void TDXFStatDlg::Count(TCounter counter) {
    Counter& c = counters_[static_cast<size_t>(CounterIndex(counter))];
    ++c.count;
    dirty_ = true;
    Changed();
}

void TDXFStatDlg::Finish() {
    Refresh();
    Button1->SetEnabled(true);
    if (Visible()) Button1->SetFocus();
}

void TDXFStatDlg::Button1Click() { Hide(); }

// Repaints when the last repaint is old enough; what changed in between is
// shown then.
void TDXFStatDlg::Changed() {
    dirty_ = true;
    if (GetTickCount() - lastRefresh_ >= kRefreshMs) Refresh();
}

void TDXFStatDlg::Refresh() {
    if (ListBox1->Count() != static_cast<int>(messages_.size())) ListBox1->SetItems(messages_);
    for (Counter& c : counters_)
        if (c.counted) c.value->SetCaption(std::to_string(c.count));
    dirty_ = false;
    ++refreshes_;
    if (TApplication* a = TApplication::Instance()) a->ProcessMessages();
    lastRefresh_ = GetTickCount();
}

std::string TDXFStatDlg::FileNameText() const { return Label2->Caption(); }
std::string TDXFStatDlg::VersionText() const { return Label4->Caption(); }
std::string TDXFStatDlg::OperationText() const { return Label22->Caption(); }
bool TDXFStatDlg::CloseEnabled() const { return Button1->Enabled(); }

std::string TDXFStatDlg::CounterText(const std::string& caption) const {
    for (const Counter& c : counters_)
        if (caption == c.caption) return c.value->Caption();
    return {};
}

TDXFStatDlg& DXFStatDlg() {
    static std::unique_ptr<TDXFStatDlg> dlg = std::make_unique<TDXFStatDlg>();
    return *dlg;
}

}  // namespace nv

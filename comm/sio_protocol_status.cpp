#include "comm/sio_protocol_status.h"

namespace nv {

using namespace platform;

TStandardDisplay::TStandardDisplay(TComponent* owner) : TForm(owner) {
    SetCaption("Protocol Status");
    SetClientSize(468, 319);
    TPanel* g1 = Group(8, 8, 222, 118);
    TPanel* g2 = Group(238, 8, 222, 118);
    TPanel* g3 = Group(8, 132, 222, 62);
    TPanel* g4 = Group(238, 132, 222, 62);
    TPanel* g5 = Group(8, 200, 452, 28);
    TPanel* g6 = Group(8, 234, 452, 34);
    const char* one[][2] = {{"Protocol:", "psProtocol"},   {"Block check:", "psBlockCheck"},
                            {"File name:", "psFileName"},  {"File size:", "psFileSize"},
                            {"Block size:", "psBlockSize"}, {"Total Blocks:", "psTotalBlocks"}};
    const char* two[][2] = {{"Bytes transferred:", "psBytesTransferred"}, {"Bytes remaining:", "psBytesRemaining"},
                            {"Blocks transferred:", "psBlocksTransferred"},
                            {"Blocks remaining:", "psBlocksRemaining"},   {"Block errors:", "psBlockErrors"},
                            {"Total errors:", "psTotalErrors"}};
    const char* three[][2] = {{"Estimated time:", "psEstimatedTime"}, {"Elapsed time:", "psElapsedTime"},
                              {"Remaining time:", "psRemainingTime"}};
    const char* four[][2] = {{"Throughput:", "psThroughput"}, {"Efficiency:", "psEfficiency"},
                             {"Kermit windows:", "psKermitWindows"}};
    for (int i = 0; i < 6; ++i) AddRow(g1, i, one[i][0], one[i][1]);
    for (int i = 0; i < 6; ++i) AddRow(g2, i, two[i][0], two[i][1]);
    for (int i = 0; i < 3; ++i) AddRow(g3, i, three[i][0], three[i][1]);
    for (int i = 0; i < 3; ++i) AddRow(g4, i, four[i][0], four[i][1]);
    AddRow(g5, 0, "Status:", "psStatusMsg");
    auto* progress = new TStaticText(g6, g6, "Progress:");
    progress->SetBounds(6, 9, 56, 16);
    meter_ = new TSioMeter(g6);
    meter_->SetParentControl(g6);
    meter_->SetBounds(64, 7, 377, 20);
    meter_->SetPosition(0);
    meter_->SetStep(10);
    cancel_ = new TButton(this, this, "Cancel");
    cancel_->SetBounds(194, 280, 80, 26);
    cancel_->OnClick = [this] { CancelClick(); };
}

TPanel* TStandardDisplay::Group(int left, int top, int width, int height) {
    auto* p = new TPanel(this, this);
    p->SetBevel(TBevel::bvLowered);
    p->SetBounds(left, top, width, height);
    return p;
}

void TStandardDisplay::AddRow(TPanel* group, int row, const std::string& label, const std::string& name) {
    auto* l = new TStaticText(group, group, label);
    l->SetBounds(6, 4 + row * 18, 110, 16);
    auto* v = new TStaticText(group, group, "");
    v->SetBounds(118, 4 + row * 18, group->Width() - 124, 16);
    rows_.push_back({name, v});
}

TStaticText* TStandardDisplay::Field(const std::string& name) const {
    for (const Row& r : rows_)
        if (r.name == name) return r.value;
    return nullptr;
}

void TStandardDisplay::UpdateValues(TSioCustomProtocol& p) {
    TStandardDisplayValues v = StatusValues(p);
    const std::pair<const char*, const std::string*> fields[] = {
        {"psProtocol", &v.psProtocol},
        {"psBlockCheck", &v.psBlockCheck},
        {"psFileName", &v.psFileName},
        {"psFileSize", &v.psFileSize},
        {"psBlockSize", &v.psBlockSize},
        {"psTotalBlocks", &v.psTotalBlocks},
        {"psBytesTransferred", &v.psBytesTransferred},
        {"psBytesRemaining", &v.psBytesRemaining},
        {"psBlocksTransferred", &v.psBlocksTransferred},
        {"psBlocksRemaining", &v.psBlocksRemaining},
        {"psBlockErrors", &v.psBlockErrors},
        {"psTotalErrors", &v.psTotalErrors},
        {"psEstimatedTime", &v.psEstimatedTime},
        {"psElapsedTime", &v.psElapsedTime},
        {"psRemainingTime", &v.psRemainingTime},
        {"psThroughput", &v.psThroughput},
        {"psEfficiency", &v.psEfficiency},
        {"psKermitWindows", &v.psKermitWindows},
        {"psStatusMsg", &v.psStatusMsg},
    };
    for (const auto& [name, text] : fields)
        if (TStaticText* f = Field(name)) f->SetCaption(*text);
    meter_->SetMin(0);
    meter_->SetMax(100);
    meter_->SetPosition(v.meterPosition);
}

void TStandardDisplay::CancelClick() {
    if (protocol_) protocol_->CancelProtocol();
}

TSioProtocolStatus::TSioProtocolStatus() : display_(std::make_unique<TStandardDisplay>(nullptr)) {
    display_->SetCaption(Caption());
}

TSioProtocolStatus::~TSioProtocolStatus() = default;

void TSioProtocolStatus::SetCaption(const std::string& c) {
    TSioAbstractStatus::SetCaption(c);
    display_->SetCaption(c);
}

void TSioProtocolStatus::SetVisible(bool v) {
    TSioAbstractStatus::SetVisible(v);
    if (v) display_->Show();
    else display_->Hide();
}

void TSioProtocolStatus::UpdateDisplay(bool first, bool last) {
    if (first) {
        display_->SetProtocol(Protocol());
        display_->Show();
    }
    if (last) {
        display_->Hide();
        return;
    }
    if (Protocol()) display_->UpdateValues(*Protocol());
    display_->Invalidate();
}

}  // namespace nv

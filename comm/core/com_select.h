#pragma once
// The rules of the port selection dialog: which ports 1..50 can be offered
// and which number the chosen entry stands for. The dialog itself belongs to
// the GUI layer, which shows these texts and items and installs itself as
// the port selector (SetPortSelector).
#include <string>
#include <vector>

namespace nv {

class TComSelectModel {
public:
    static constexpr const char* Caption = "Select Port";
    static constexpr const char* Label1 = "The configured serial port is not valid.";
    static constexpr const char* Label2 = "Please choose another port.";
    static constexpr const char* OkCaption = "OK";
    static constexpr const char* AbortCaption = "Cancel";
    static constexpr int ClientWidth = 220, ClientHeight = 131;

    // Probes ports 1..50 and selects the first item found. A port counts
    // when it opens or when another program holds it; a number without a
    // device is left out. Each item names the port and its device
    // ("COM3 (/dev/pts/5)").
    void FormCreate();
    const std::vector<std::string>& Items() const { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int i) { itemIndex_ = (i >= -1 && i < static_cast<int>(items_.size())) ? i : -1; }
    // OK is refused while no item is selected (an empty list).
    bool CanAccept() const { return itemIndex_ >= 0 && itemIndex_ < static_cast<int>(items_.size()); }
    // The number of the selected item, 0 when there is none.
    int SelectedPort() const;
    // Whether port n can be offered.
    static bool PortPresent(int n);

private:
    std::vector<std::string> items_;
    int itemIndex_ = -1;
};

}  // namespace nv

#include "comm/core/com_select.h"

#include "comm/core/sio_port.h"
#include "comm/core/sio_serial_dispatcher.h"

namespace nv {

bool TComSelectModel::PortPresent(int n) {
    TSioWin32Dispatcher probe(nullptr);
    int h = probe.DeviceOpen("\\\\.\\COM" + std::to_string(n), 64, 64);
    if (h >= 0) {
        probe.DeviceClose();
        return true;
    }
    return h == -1 && probe.LastSystemError() == 5;  // present, but held by another program
}

void TComSelectModel::FormCreate() {
    items_.clear();
    for (int n = 1; n <= 50; ++n)
        if (PortPresent(n)) items_.push_back(ComNameWithDevice(n));
    itemIndex_ = items_.empty() ? -1 : 0;
}

int TComSelectModel::SelectedPort() const {
    if (!CanAccept()) return 0;
    const std::string& text = items_[itemIndex_];
    int n = 0;
    for (size_t i = 3; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
    return n;
}

}  // namespace nv

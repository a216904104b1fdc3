#include "app/port_select_form.h"

#include "comm/core/com_select.h"
#include "comm/core/sio_port.h"
#include "platform/base/message_box.h"
#include "platform/gui/list_dialog.h"

namespace nv {

bool ShowPortSelectDialog(TComSelectModel& model, int& port) {
    model.FormCreate();
    platform::TListDialog::Options o;
    o.caption = TComSelectModel::Caption;
    o.labels = {TComSelectModel::Label1, TComSelectModel::Label2};
    o.dropDown = true;
    o.okCaption = TComSelectModel::OkCaption;
    o.cancelCaption = TComSelectModel::AbortCaption;
    o.cancelResult = platform::mrAbort;
    o.clientWidth = TComSelectModel::ClientWidth;
    o.clientHeight = TComSelectModel::ClientHeight;
    platform::TListDialog d(o);
    d.SetItems(model.Items());
    d.SetItemIndex(model.ItemIndex());
    d.OnChange = [&] { model.SetItemIndex(d.ItemIndex()); };
    d.OnOkQuery = [&] {
        model.SetItemIndex(d.ItemIndex());
        return model.CanAccept();
    };
    if (d.Exec() != platform::mrOk) return false;
    model.SetItemIndex(d.ItemIndex());
    port = model.SelectedPort();
    return port > 0;
}

bool SelectPortInteractively(int& port) {
    TComSelectModel model;
    return ShowPortSelectDialog(model, port);
}

void InstallPortSelector() { SetPortSelector(SelectPortInteractively); }

}  // namespace nv

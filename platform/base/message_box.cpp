#include "platform/base/message_box.h"

#include <cstdio>
#include <mutex>

namespace nv::platform {

namespace {
std::mutex g_mutex;
MessageHandler g_handler;
std::string g_title = "Norvane";
std::function<void(int)> g_helpHandler;

int DefaultHandler(const MessageRequest& r) {
    std::fprintf(stderr, "[%s] %s\n", r.caption.empty() ? g_title.c_str() : r.caption.c_str(), r.text.c_str());
    if (r.buttons & mbCancel) return mrCancel;
    if (r.buttons & mbNo) return mrNo;
    if (r.buttons & mbOK) return mrOk;
    if (r.buttons & mbYes) return mrYes;
    return mrOk;
}
}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    MessageHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

int ShowMessageRequest(const MessageRequest& request) {
    MessageHandler h;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        h = g_handler;
    }
    return h ? h(request) : DefaultHandler(request);
}

void ShowMessage(const std::string& text) {
    MessageRequest r;
    r.text = text;
    r.type = MsgDlgType::mtCustom;
    r.buttons = mbOK;
    ShowMessageRequest(r);
}

int MessageDlg(const std::string& text, MsgDlgType type, uint32_t buttons, int helpContext) {
    MessageRequest r;
    r.text = text;
    r.type = type;
    r.buttons = buttons;
    r.helpContext = helpContext;
    switch (type) {
    case MsgDlgType::mtWarning: r.caption = "Warning"; break;
    case MsgDlgType::mtError: r.caption = "Error"; break;
    case MsgDlgType::mtInformation: r.caption = "Information"; break;
    case MsgDlgType::mtConfirmation: r.caption = "Confirm"; break;
    default: break;
    }
    return ShowMessageRequest(r);
}

int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
    MessageRequest r;
    r.text = text;
    r.caption = caption;
    switch (flags & 0xF) {
    case MB_OKCANCEL: r.buttons = mbOKCancel; break;
    case MB_ABORTRETRYIGNORE: r.buttons = mbAbort | mbRetry | mbIgnore; break;
    case MB_YESNOCANCEL: r.buttons = mbYesNoCancel; break;
    case MB_YESNO: r.buttons = mbYesNo; break;
    case MB_RETRYCANCEL: r.buttons = mbRetry | mbCancel; break;
    default: r.buttons = mbOK; break;
    }
    switch (flags & 0xF0) {
    case MB_ICONERROR: r.type = MsgDlgType::mtError; break;
    case MB_ICONQUESTION: r.type = MsgDlgType::mtConfirmation; break;
    case MB_ICONWARNING: r.type = MsgDlgType::mtWarning; break;
    case MB_ICONINFORMATION: r.type = MsgDlgType::mtInformation; break;
    default: r.type = MsgDlgType::mtCustom; break;
    }
    return ShowMessageRequest(r);  // modal results equal the ID* values
}

void SetMessageHelpHandler(std::function<void(int)> handler) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_helpHandler = std::move(handler);
}

void ShowMessageHelp(int helpContext) {
    std::function<void(int)> h;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        h = g_helpHandler;
    }
    if (h) h(helpContext);
}

void SetApplicationTitle(const std::string& title) { g_title = title; }
const std::string& ApplicationTitle() { return g_title; }

}  // namespace nv::platform

#pragma once
// The message-box service. Without a GUI the default handler writes the box
// to standard error and answers Cancel, else No, else OK; the GUI layer
// installs real boxes and tests install a handler that records and answers.
#include <cstdint>
#include <functional>
#include <string>

namespace nv::platform {

enum class MsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button set bits.
enum MsgDlgBtn : uint32_t {
    mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3, mbAbort = 1u << 4,
    mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7, mbNoToAll = 1u << 8, mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
constexpr uint32_t mbYesNo = mbYes | mbNo;
constexpr uint32_t mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr uint32_t mbOKCancel = mbOK | mbCancel;

// Modal results.
enum ModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrAll = 8, mrNoToAll = 9, mrYesToAll = 10,
};

struct MessageRequest {
    std::string caption;  // "" = the application title
    std::string text;     // CP1252 bytes; lines separated by CR LF or LF
    MsgDlgType type = MsgDlgType::mtInformation;
    uint32_t buttons = mbOK;
    int helpContext = 0;
};

using MessageHandler = std::function<int(const MessageRequest&)>;

// Installs a handler; returns the previous one. An empty handler restores the default.
MessageHandler SetMessageHandler(MessageHandler handler);
int ShowMessageRequest(const MessageRequest& request);

// The class library's calls.
void ShowMessage(const std::string& text);
int MessageDlg(const std::string& text, MsgDlgType type, uint32_t buttons, int helpContext = 0);

// The Windows MessageBox call with MB_* flags; returns IDOK (1), IDCANCEL (2),
// IDABORT (3), IDRETRY (4), IDIGNORE (5), IDYES (6), IDNO (7).
enum : uint32_t {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
int MessageBox(const std::string& text, const std::string& caption, uint32_t flags);

// What a box's Help button does with the box's help context; the box stays
// open. Installed by the program's help loader; without one Help does nothing.
void SetMessageHelpHandler(std::function<void(int helpContext)> handler);
void ShowMessageHelp(int helpContext);

// The application title used when a caption is empty.
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();

}  // namespace nv::platform

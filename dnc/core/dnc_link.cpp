#include "dnc/core/dnc_link.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>

#include "comm/base/sio_errors.h"
#include "comm/core/sio_ascii.h"
#include "comm/core/sio_util.h"
#include "dnc/core/remote_server.h"
#include "dnc/core/send_file.h"
#include "dnc/core/tape_code.h"
#include "platform/base/files.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/serial_port_probe.h"

namespace nv {
namespace {

// Marks a wait of the link for as long as it runs (the waits nest: a remote
// send's XON wait runs inside the server's request).
struct WaitMark {
    bool& flag;
    bool was;
    explicit WaitMark(bool& f) : flag(f), was(f) { flag = true; }
    ~WaitMark() { flag = was; }
};

constexpr int kCancelCode = -6005;
// The settings' labels, for a refusal that names the string.
constexpr const char* kSendInitLabel = "Send Init";
constexpr const char* kRecvStartLabel = "Start Recv";
constexpr const char* kRecvEndLabel = "End Recv";

// Pumps messages for a number of ticks.
void WaitTicks(int ticks) {
    if (ticks > 0) DelayTicks(ticks, true);
}

}  // namespace

int32_t BaudOfIndex(int index, int32_t unchanged) {
    static const int32_t rates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    return index >= 0 && index <= 10 ? rates[index] : unchanged;
}

std::string PortStatusText(int comNumber, int dataBits, TParity parity, int stopBits, int32_t baud) {
    static const char letters[] = "NOEMS";
    return " " + ComName(comNumber) + " " + std::to_string(dataBits) + letters[static_cast<int>(parity)] +
           std::to_string(stopBits) + " " + std::to_string(baud);
}

bool TranslationOfCode(int code, TAsciiEOLTranslation& t) {
    switch (code) {
    case 0: t = aetAddCRBefore; return true;
    case 1: t = aetAddLFAfter; return true;
    case 2: t = aetNone; return true;
    case 3: t = aetStrip; return true;
    default: return false;
    }
}

bool ProtocolOfSetting(int setting, TProtocolType& t) {
    static const TProtocolType types[] = {ptAscii, ptXmodemCRC, ptYmodem, ptZmodem, ptKermit};
    if (setting < 0 || setting > 4) return false;
    t = types[setting];
    return true;
}

bool CarriesSenderName(TProtocolType t) {
    return t == ptYmodem || t == ptYmodemG || t == ptZmodem || t == ptKermit || t == ptBPlus;
}

std::string ConfinedFileName(const std::string& name) {
    std::string last = platform::ExtractFileName(name);
    if (last.empty() || last == "." || last == ".." || last.size() > size_t(kMaxNameLength)) return "";
    for (char c : last)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127) return "";
    return last;
}

TDncLink::TDncLink(TDncHost& host, TSioComPort& port, TSioProtocol& protocol)
    : host_(host), port_(port), proto_(protocol) {
    for (auto& h : hubs_) h = UndefinedHubRecord();
    port_.SetPromptForPort(false);
    port_.SetAutoOpen(false);
    proto_.SetComPort(&port_);
    proto_.OnProtocolFinish = [this](TSioCustomProtocol&, int code) { Finished(code); };
    SetBuffers(shared_.ComInSize, shared_.ComOutSize);
}

TDncLink::~TDncLink() { RemoveSendStage(); }

void TDncLink::SetHubRecord(int hub, const MachComRec& r) {
    if (hub >= 1 && hub <= 4) hubs_[hub] = r;
}

void TDncLink::SetBuffers(int in, int out) {
    port_.SetInSize(static_cast<uint16_t>(in));
    port_.SetBufferFull(static_cast<uint16_t>(std::nearbyint(in * 0.75)));
    port_.SetBufferResume(static_cast<uint16_t>(std::nearbyint(in * 0.25)));
    port_.SetOutSize(static_cast<uint16_t>(out));
}

void TDncLink::SetPortOpen(bool open) {
    if (port_.Open() == open) return;
    if (open) {
        WaitTicks(shared_.ComOpenDelay / 2);
        if (!port_.Open()) port_.SetOpen(true);
        return;
    }
    // A machine holding us with XOFF must not hang the terminal.
    int limit = std::max(SecsToTicks(std::max(current_.XoffTimeout, 0) * 60), 36);
    EventTimer t;
    NewTimer(t, limit);
    while (port_.OutPending() > 0 && !TimerExpired(t)) DelayTicks(1, true);
    if (int left = port_.OutPending(); left > 0) {
        host_.Status("Output not drained, port closed");
        host_.LogActivity("DNC Port Closed With " + std::to_string(left) + " Bytes Unsent");
        port_.FlushOutBuffer();
    } else {
        // Closing discards what the driver still holds, and not every line
        // reports it (a pseudo-terminal never does): give the last buffer
        // of bytes the time it takes on the line.
        int32_t baud = std::max<int32_t>(port_.Baud(), 110);
        DelayTicks(std::min<int32_t>(36, int32_t(int64_t(4096) * 10 * 1000 / baud / 55) + 1), true);
    }
    port_.SetOpen(false);
    for (int i = 0; i < 200 && port_.IsClosing(); ++i) DelayMs(10), PumpOneMessage();
}

bool TDncLink::SelectHub(int hub, int port) {
    host_.Verbose("Selecting HUB#" + std::to_string(hub) + " Port#" + std::to_string(port) + "\r\n");
    SetPortOpen(false);
    MachComRec saved = current_;
    if (hub < 1 || hub > 4 || hubs_[hub].Port == -1) {
        host_.Verbose("Error, HUB#" + std::to_string(hub) + " has not been defined\r\n");
        host_.ShowError("HUB #" + std::to_string(hub) + " Has not been Defined!");
        return false;
    }
    const MachComRec& h = hubs_[hub];
    if (!OpenDncPort(h, true)) {
        host_.Verbose("Select hub, comportset failed\r\n");
        return false;
    }
    current_ = saved;
    if (h.SendInit.rfind("NOHUB", 0) == 0) {
        std::string text = h.SendInit.substr(5) + saved.SendInit;
        host_.Verbose("NOHUB, sSendinit = [" + text + "]\r\n");
        for (const TControlStringItem& it : ParseControlString(text))
            port_.PutChar(it.IsNumber ? static_cast<char>(it.Value & 0xFF) : it.Char);
        WaitTicks(shared_.DtrDelay / 2);
    } else {
        host_.Verbose("Select hub, comportset successful\r\n");
        WaitTicks(shared_.DtrDelay);
        port_.SetDTR(false);
        port_.PutChar(static_cast<char>('0' + port - 1));
        WaitTicks(shared_.DtrDelay);
        port_.SetDTR(true);
        WaitTicks(shared_.DtrDelay / 2);
    }
    return true;
}

bool TDncLink::OpenDncPort(const MachComRec& rec, bool noHub) {
    // Before the port closes: a terminal still taking characters would come
    // back with the reopened port and eat the transfer's bytes.
    host_.SetTerminalActive(false);
    host_.StatusLights(false);
    SetPortOpen(false);
    if (port_.Open()) host_.Verbose("Port refused to close\r\n");
    int number = rec.Port + 1;
    if (!noHub && rec.Hub != 0) {
        if (!SelectHub(rec.Hub, rec.Port + 1)) {
            host_.Verbose("SelectHub in Comportset Failed\r\n");
            return false;
        }
        number = hubs_[rec.Hub].Port + 1;
        // The hub's port stays as it is: what was queued for the hub goes
        // out before the machine's own settings take the line.
        SetPortOpen(false);
        host_.Verbose("SelectHub in Comportset Successful\r\n");
    }
    auto refuse = [&](const std::string& why) {
        host_.Verbose("Failed to open the comport#" + std::to_string(number) + "\r\n");
        // The device the port number stands for, so that the user sees
        // which one to plug in or free.
        const std::string device = platform::SerialPortPath(number);
        host_.ShowError("The Selected Port Number (" + std::to_string(number) + ") Cannot Be Opened\r\n" + why +
                        (number <= 255 && !device.empty() ? "\r\nDevice: " + device : std::string()));
        return false;
    };
    if (number < 1 || number > 255) return refuse("Either the Port Does Not Exist or it is Already in Use");
    if (rec.DataBits == 0) return refuse("4 Data Bits Are Not Possible on This System");
    port_.SetComNumber(static_cast<uint16_t>(number));
    port_.SetBaud(BaudOfIndex(rec.Baud, port_.Baud()));
    if (rec.DataBits >= 1 && rec.DataBits <= 4) port_.SetDataBits(static_cast<uint16_t>(rec.DataBits + 4));
    if (rec.Parity >= 0 && rec.Parity <= 4) port_.SetParity(static_cast<TParity>(rec.Parity));
    // The serial line offers one or two stop bits; 1.5 is sent as two.
    if (rec.StopBits == 0) port_.SetStopBits(1);
    if (rec.StopBits == 1 || rec.StopBits == 2) port_.SetStopBits(2);
    static const TSWFlowOptions flows[] = {TSWFlowOptions::swfBoth, TSWFlowOptions::swfNone,
                                           TSWFlowOptions::swfReceive, TSWFlowOptions::swfTransmit};
    if (rec.XonXoff >= 0 && rec.XonXoff <= 3) port_.SetSWFlowOptions(flows[rec.XonXoff]);
    platform::Set<THWFlowOptions> hw;
    if (rec.RtsCts == 1) hw = platform::Set<THWFlowOptions>{THWFlowOptions::hwfUseRTS, THWFlowOptions::hwfRequireCTS};
    port_.SetHWFlowOptions(hw);
    host_.Verbose("About to open the comport#" + std::to_string(number) + "\r\n");
    try {
        SetPortOpen(true);
    } catch (const std::exception&) {
    }
    PumpOneMessage();
    if (!port_.Open()) return refuse("Either the Port Does Not Exist or it is Already in Use");
    host_.Verbose("The comport was opened\r\n");
    WaitTicks(shared_.ComOpenDelay);
    host_.Status(PortStatus());
    // The meter follows the port's timer triggers (this one, and the
    // protocol's own status timer).
    host_.Verbose("Start Set the Timer\r\n");
    port_.SetOnTriggerTimer([this](TSioCustomComPort&, uint16_t handle) {
        if (proto_.InProgress()) host_.TransferProgress(MeterPercent(), proto_.BytesTransferred());
        if (handle != timerHandle_ || !port_.Open()) return;
        // A device that went away while the port is open (an adapter
        // unplugged) is told at once, not at the next transfer.
        if (!busy_ && !deviceGone_ && !platform::SerialDeviceExists(DeviceOf(current_))) {
            deviceGone_ = true;
            host_.Status("Ready, On Line ...");
        }
        port_.SetTimerTrigger(timerHandle_, 36, true);
    });
    deviceGone_ = false;
    timerHandle_ = port_.AddTimerTrigger();
    if (timerHandle_ > 0) port_.SetTimerTrigger(timerHandle_, 36, true);
    host_.Verbose("Timer has been set\r\n");
    host_.StatusLights(true);
    return true;
}

std::string TDncLink::DeviceOf(const MachComRec& rec) const {
    int number = rec.Port + 1;
    if (rec.Hub >= 1 && rec.Hub <= 4) number = hubs_[rec.Hub].Port + 1;
    return number >= 1 ? platform::SerialPortPath(number) : std::string();
}

std::string TDncLink::PortStatus() const {
    return PortStatusText(port_.ComNumber(), port_.DataBits(), port_.Parity(), port_.StopBits(), port_.Baud());
}

bool TDncLink::ControlStringCodable(const std::string& text, const char* label) {
    std::string m = UncodedControlString(text, current_.TapeCode, label);
    if (m.empty()) return true;
    host_.ShowError(m);
    host_.LogActivity("DNC Refused: " + m);
    return false;
}

bool TDncLink::SendControlString(const std::string& text, const char* label) {
    if (!ControlStringCodable(text, label)) return false;
    for (const TControlStringItem& it : ParseControlString(text)) {
        if (it.IsNumber) {
            if (it.Value >= 0)
                port_.PutChar(static_cast<char>(it.Value & 0xFF));
            else
                DelayMs(static_cast<uint32_t>(-it.Value));
        } else {
            port_.PutChar(current_.TapeCode == tcEia ? static_cast<char>(EncodeEIA(it.Char)) : it.Char);
        }
    }
    return true;
}

void TDncLink::ConfigureProtocol(bool sending) {
    const MachComRec& r = current_;
    proto_.SetRTSLowForWrite(shared_.RtsLowForWrite);
    proto_.SetAsciiCharDelay(static_cast<uint32_t>(std::max(r.CharDelay, 0)));
    proto_.SetAsciiLineDelay(static_cast<uint32_t>(std::max(r.LineDelay, 0)));
    // The setting runs from 1 minute up; a record that never went through the
    // setup (0 by default) must not give a time-out of one tick, which fails
    // any send that waits a moment for the line to drain.
    proto_.SetTransmitTimeout(SecsToTicks(std::max(r.XoffTimeout, 1) * 60));
    proto_.SetAsciiEOFTimeout(SecsToTicks(r.EofTimeout));
    // 0x1A is the EIA code of '(' and ':': on an EIA tape it is data both
    // ways, never dropped and never the end of a receive (which then ends
    // when the machine has been quiet for the end-of-file time-out). In
    // ASCII and ISO (where parity makes every character's byte differ from
    // it) a Ctrl-Z ends a receive and is sent as it is.
    proto_.SetAsciiSuppressCtrlZ(false);
    AsciiSetCtrlZIsData(proto_.Record(), r.TapeCode == tcEia);
    TProtocolType type;
    if (ProtocolOfSetting(r.Protocol, type)) proto_.SetProtocolType(type);
    // The line delay follows the last byte of a block end.
    proto_.SetAsciiEOLChar(r.TapeCode == tcEia ? '\x80' : r.TapeCode == tcIso ? '\x0A' : '\r');
    // The CR/LF options act on the bytes CR and LF of the stream: in ASCII
    // the line ends, in ISO the LF of each block end 0x8D 0x0A (so "Strip"
    // sends 0x8D alone) and bytes written as numbers in the start and end
    // strings. An EIA block end is 0x80, and 0x0D there is the code of '*':
    // the options would only damage the tape, so EIA goes as it is.
    // A setting code outside the list leaves the translation as it was.
    TAsciiEOLTranslation cr = proto_.AsciiCRTranslation(), lf = proto_.AsciiLFTranslation();
    if (r.TapeCode == tcEia) {
        cr = lf = aetNone;
    } else {
        TranslationOfCode(sending ? r.CrOut : r.CrIn, cr);
        TranslationOfCode(sending ? r.LfOut : r.LfIn, lf);
    }
    proto_.SetAsciiCRTranslation(cr);
    proto_.SetAsciiLFTranslation(lf);
    // A receive on a line that reports carrier ends as failed when the
    // carrier goes (a hang-up: a pseudo-terminal whose other end is gone
    // reads so too), and the old program stays. A line without carrier now
    // (a three-wire cable) has none to lose: its receive ends as before.
    proto_.SetAbortNoCarrier(!sending && port_.Open() && port_.DCD());
}

bool TDncLink::WaitForXon() {
    WaitMark waiting(waiting_);
    // The flow layer would take the XON as a resume: it is off before the
    // machine is told that we wait.
    TSWFlowOptions saved = port_.SWFlowOptions();
    port_.SetSWFlowOptions(TSWFlowOptions::swfNone);
    host_.SetTerminalActive(false);
    host_.ShowWaiting("Waiting for " + shared_.CurrentMachine + " to send an XON ...");
    // A trigger handler on the dispatch thread (the remote server's request
    // scanner) reads the line as well, and the bytes it was given are gone
    // when its delivery ends: whichever of it and the poll below comes first
    // takes the byte. The wait reads the deliveries too, so the XON is seen
    // on either side.
    struct Watch {
        std::atomic<bool> seen{false};
        char xon = 0;
    };
    auto watch = std::make_shared<Watch>();
    watch->xon = port_.XOnChar();
    TSioBaseDispatcher* d = port_.Open() ? port_.CurrentDispatcher() : nullptr;
    if (d)
        d->RegisterEventTriggerHandler(watch.get(), [watch, d](uint32_t msg, uint32_t count, int32_t) {
            if (msg != kMsgTriggerAvail || count == 0 || watch->seen) return;
            std::string bytes(count, '\0');
            if (d->GetBlock(bytes.data(), static_cast<int>(count)) == static_cast<int>(count) &&
                bytes.find(watch->xon) != std::string::npos)
                watch->seen = true;
        });
    bool got = false;
    // The port may close meanwhile (and its dispatcher go with it).
    auto live = [&] { return d && port_.Open() && port_.CurrentDispatcher() == d; };
    for (int round = 0; !host_.StopWaiting() && live(); ++round) {
        if (watch->seen) {
            host_.Verbose("Wait Char received=[" + std::to_string(static_cast<unsigned char>(watch->xon)) + "]\r\n");
            got = true;
            break;
        }
        // A byte seen ready may be a delivery's by the time it is read: the
        // dispatcher's read then finds nothing (the port's own read would
        // throw out of the wait).
        if (int c = d->GetChar(); c >= 0) {
            host_.Verbose("Wait Char received=[" + std::to_string(c) + "]\r\n");
            if (static_cast<char>(c) == watch->xon) {
                got = true;
                break;
            }
        } else {
            DelayMs(1);
            PumpOneMessage();
            TRemoteServer::ServeAll();
        }
    }
    // A port closed (or reopened) meanwhile took the handler with its
    // dispatcher; a delivery still running holds the watch itself.
    if (live()) d->DeregisterEventTriggerHandler(watch.get());
    port_.SetSWFlowOptions(saved);
    host_.HideWaiting();
    return got;
}

bool TDncLink::WaitForData() {
    WaitMark waiting(waiting_);
    host_.SetTerminalActive(false);
    host_.ShowWaiting("Waiting for " + shared_.CurrentMachine + " to send ...");
    bool got = false;
    while (!host_.StopWaiting() && port_.Open()) {
        if (port_.CharReady()) {
            got = true;
            break;
        }
        DelayMs(1);
        PumpOneMessage();
        TRemoteServer::ServeAll();
    }
    host_.HideWaiting();
    return got;
}

bool TDncLink::StartSend(const std::string& sendFile, const std::string& sourceName) {
    if (busy_ || !ControlStringCodable(current_.SendInit, kSendInitLabel)) return false;
    host_.LogActivity("DNC Send File [" + sourceName + "]");
    if (!OpenDncPort(current_, false)) return false;
    port_.FlushOutBuffer();
    port_.FlushInBuffer();
    SendControlString(current_.SendInit, kSendInitLabel);
    host_.Status("Downloading To CNC ...");
    if (current_.XonWaitSend == 1 && !WaitForXon()) {
        host_.Status("Ready, On Line ...");
        return false;
    }
    ConfigureProtocol(true);
    proto_.SetFileMask(CarriesSenderName(proto_.ProtocolType()) ? StageSendFile(sendFile, sourceName) : sendFile);
    receiving_ = false;
    busy_ = true;
    proto_.StartTransmit();
    return true;
}

std::string TDncLink::StageSendFile(const std::string& sendFile, const std::string& sourceName) {
    RemoveSendStage();
    // One name inside the stage folder, never a way out of it.
    std::string name = ConfinedFileName(sourceName);
    if (name.empty()) return sendFile;
    // The reserved file makes the folder's name unique in the private
    // temporary folder.
    std::string reserved = platform::CreateTempFile("SEND", "");
    if (reserved.empty()) return sendFile;
    sendStage_ = reserved;
    std::string folder = reserved + ".d";
    std::string staged = folder + "/" + name;
    if (!platform::ForceDirectories(folder) || !platform::CopyFileBytes(sendFile, staged, true)) {
        RemoveSendStage();
        return sendFile;
    }
    return staged;
}

void TDncLink::RemoveSendStage() {
    if (sendStage_.empty()) return;
    std::string folder = sendStage_ + ".d";
    for (const std::string& n : platform::ListDirectory(folder)) platform::DeleteFile(folder + "/" + n);
    platform::RemoveEmptyDirectory(folder);
    platform::DeleteFile(sendStage_);
    sendStage_.clear();
}

bool TDncLink::PrepareReceive(const std::string& target, bool exclusivePart) {
    // The tape arrives in a file of its own and replaces the target only
    // when it came whole: a cut-off receive leaves the old program alone.
    // A protocol that carries the sender's file name writes into a staging
    // folder of its own (the engine keeps the name inside it); whatever the
    // sender called the program, it becomes the target.
    partial_.clear();
    receivedName_.clear();
    staging_.clear();
    part_.clear();
    if (CarriesSenderName(proto_.ProtocolType())) {
        staging_ = target + ".part.d";
        for (const std::string& n : platform::ListDirectory(staging_)) platform::DeleteFile(staging_ + "/" + n);
        if (!platform::ForceDirectories(staging_)) {
            host_.ShowError("Cannot create the folder [" + staging_ + "] for the received file");
            staging_.clear();
            return false;
        }
        proto_.SetHonorDirectory(false);
        proto_.SetDestinationDirectory(staging_);
        proto_.SetFileName("");
        return true;
    }
    if (exclusivePart) {
        part_ = platform::CreateTempFile(platform::ExtractFileName(target) + ".", ".part",
                                         platform::ExtractFileDir(target));
        if (part_.empty()) {
            host_.ShowError("Cannot create a file for the received program beside [" + target + "]");
            return false;
        }
    } else {
        part_ = target + ".part";
        platform::DeleteFile(part_);
    }
    // The file is ours, made for this receive: the engine writes into it
    // rather than around it.
    proto_.SetWriteFailAction(wfWriteAnyway);
    proto_.SetFileName(part_);
    return true;
}

bool TDncLink::StartReceive(const std::string& target) {
    // The end string goes out when the receive ends: it is checked now, so
    // that nothing reaches the machine of a receive that could not end.
    if (busy_ || !ControlStringCodable(current_.RecvStart, kRecvStartLabel) ||
        !ControlStringCodable(current_.RecvEnd, kRecvEndLabel))
        return false;
    host_.Status("Receiving 0 Bytes");
    if (!OpenDncPort(current_, false)) {
        host_.Status("Ready, On Line ...");
        return false;
    }
    host_.LogActivity("DNC Receive File [" + target + "]");
    ConfigureProtocol(false);
    SendControlString(current_.RecvStart, kRecvStartLabel);
    if (!PrepareReceive(target, false)) {
        SetPortOpen(false);
        host_.Status("Ready, On Line ...");
        return false;
    }
    if (!BeginReceive(target)) {
        host_.Status("Ready, On Line ...");
        return false;
    }
    return true;
}

bool TDncLink::BeginReceive(const std::string& target) {
    if (current_.XonWaitReceive == 1 && !WaitForData()) {
        if (!part_.empty()) platform::DeleteFile(part_);
        if (!staging_.empty()) platform::RemoveEmptyDirectory(staging_);
        staging_.clear();
        return false;
    }
    target_ = target;
    receiving_ = true;
    busy_ = true;
    proto_.StartReceive();
    return true;
}

bool TDncLink::StartRemoteReceive(const std::string& target) {
    if (busy_ || !port_.Open()) return false;
    ConfigureProtocol(false);
    return PrepareReceive(target, true) && BeginReceive(target);
}

bool TDncLink::StartRemoteSend(const std::string& bodyFile, const std::string& name) {
    if (busy_ || !port_.Open()) return false;
    ConfigureProtocol(true);
    if (current_.XonWaitSend == 1 && !WaitForXon()) return false;
    proto_.SetFileMask(CarriesSenderName(proto_.ProtocolType()) ? StageSendFile(bodyFile, name) : bodyFile);
    receiving_ = false;
    busy_ = true;
    proto_.StartTransmit();
    return true;
}

std::string TDncLink::TakeStagedFile() {
    std::vector<std::string> names;
    for (const std::string& n : platform::ListDirectory(staging_))
        if (platform::FileExists(staging_ + "/" + n)) names.push_back(n);
    std::sort(names.begin(), names.end());
    if (names.empty()) return "";
    // The program is the first file of the batch; further files keep their
    // own names beside the target, never over an existing file.
    std::string first = staging_ + "/" + names.front();
    std::string folder = platform::ExtractFilePath(target_);
    for (size_t i = 1; i < names.size(); ++i) {
        std::string to = folder + names[i];
        if (!platform::FileExists(to) && platform::RenameFile(staging_ + "/" + names[i], to))
            host_.LogActivity("DNC Receive File [" + to + "]");
        else
            host_.ShowError("The received file [" + names[i] + "] was not kept: [" + to + "] exists");
    }
    return first;
}

int TDncLink::SendFiles(const std::vector<std::string>& files) {
    if (busy_ || !ControlStringCodable(current_.SendInit, kSendInitLabel)) return 0;
    int sent = 0;
    inFiles_ = true;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const std::string& f = *it;
        host_.LogActivity("DNC Send File [" + f + "]");
        host_.ShowLine(f + "\r\n");
        if (!OpenDncPort(current_, false)) break;
        port_.FlushOutBuffer();
        port_.FlushInBuffer();
        SendControlString(current_.SendInit, kSendInitLabel);
        if (current_.XonWaitSend == 1 && !WaitForXon()) break;
        busy_ = true;
        receiving_ = false;
        ConfigureProtocol(true);
        proto_.SetFileMask(f);
        host_.Status("DNC Downloading...");
        int before = finishCount_;
        proto_.StartTransmit();
        while (finishCount_ == before) DelayTicks(1, true);
        // The machine may hold the last bytes with XOFF: wait for them at
        // most the XOFF time-out, as the close does.
        EventTimer t;
        NewTimer(t, std::max(SecsToTicks(std::max(current_.XoffTimeout, 0) * 60), 36));
        while (port_.Open() && port_.OutPending() > 0 && !TimerExpired(t)) DelayTicks(1, true);
        if (lastResult_ != 0 || (port_.Open() && port_.OutPending() > 0)) break;
        WaitTicks(SecsToTicks(current_.MultiFileDelay));
        host_.ShowLine("Done with: " + f + "\r\n");
        ++sent;
    }
    inFiles_ = false;
    busy_ = false;
    if (sent < static_cast<int>(files.size()))
        host_.ShowLine("Stopped after " + std::to_string(sent) + " of " + std::to_string(files.size()) +
                       " files\r\n");
    return sent;
}

int TDncLink::MeterPercent() {
    if (!proto_.InProgress() || proto_.FileLength() <= 0) return -1;
    return static_cast<int>(std::lround(double(proto_.BytesTransferred()) / double(proto_.FileLength()) * 100));
}

void TDncLink::HoldAndDropRts() {
    if (!port_.Open()) return;
    if (current_.KeepRtsDelay > 0) {
        host_.ShowLine("Keeping RTS Up\r\n");
        port_.SetRTS(true);
        PumpOneMessage();
        WaitTicks(SecsToTicks(current_.KeepRtsDelay));
        host_.ShowLine("Done Keeping RTS Up\r\n");
    }
    if (current_.DropRtsDelay > 0) {
        host_.ShowLine("Dropping RTS\r\n");
        port_.SetRTS(false);
        PumpOneMessage();
        WaitTicks(SecsToTicks(current_.DropRtsDelay));
        port_.SetRTS(true);
        host_.ShowLine("Enable RTS\r\n");
    }
}

void TDncLink::Cancel() {
    if (proto_.InProgress()) proto_.CancelProtocol();
    host_.Status("Ready, On Line ...");
}

void TDncLink::Finished(int code) {
    lastResult_ = code;
    RemoveSendStage();
    bool receive = receiving_;
    if (code == kCancelCode)
        host_.ShowError("Cancel Pressed, Data May Have Been Lost !!");
    else if (code != 0)
        host_.ShowError("Protocol Error:  " + ErrorMsg(static_cast<int16_t>(code)));
    else if (shared_.DncAlert && !inFiles_)
        host_.ShowInfo("Down/Up Load Successful");
    if (receive) {
        SendControlString(current_.RecvEnd, kRecvEndLabel);
        std::string part = staging_.empty() ? part_ : TakeStagedFile();
        std::string err;
        if (code == 0 && part.empty()) {
            err = "Nothing was received";
            code = -1;
        }
        if (code == 0 && current_.TapeCode != tcAscii && !ConvertReceivedFile(part, current_.TapeCode, &err))
            code = -1;
        if (code == 0 && !platform::RenameFile(part, target_)) {
            err = "File [" + part + "] Could not be renamed to " + target_;
            code = -1;
        }
        // The name the program came with (the sender's, so outside input).
        if (code == 0 && !staging_.empty()) receivedName_ = ConfinedFileName(part);
        if (!err.empty()) host_.ShowError(err);
        if (code != 0) {
            // What did arrive is offered as text, never as the program.
            std::string bytes;
            if (!part.empty() && platform::ReadFileBytes(part, bytes))
                partial_ = ConvertReceivedBytes(bytes, current_.TapeCode);
            platform::DeleteFile(part);
            host_.LogActivity("DNC Receive Failed [" + target_ + "]");
        }
        if (!staging_.empty()) {
            for (const std::string& n : platform::ListDirectory(staging_)) platform::DeleteFile(staging_ + "/" + n);
            platform::RemoveEmptyDirectory(staging_);
            staging_.clear();
        }
        lastResult_ = code;
    }
    HoldAndDropRts();
    if (embedded_ && !remote_) SetPortOpen(false);
    host_.Status("Ready, On Line");
    if (!inFiles_) busy_ = false;
    receiving_ = false;
    ++finishCount_;
    // An ordinary machine's terminal shows what the machine sends again.
    if (current_.DeviceType == 0 && !remote_ && !inFiles_) host_.SetTerminalActive(true);
    if (OnFinished) OnFinished(code, receive, target_);
}

}  // namespace nv

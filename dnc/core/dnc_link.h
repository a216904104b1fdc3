#pragma once
// The DNC terminal without its window: the current machine and the hubs,
// opening the port from a machine record (through a DNC-8 hub when the
// record names one), start strings with their pauses, the protocol set up
// from the machine settings, the XON wait and the send and receive roads.
// The window gives it a host for what it shows and logs.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "comm/core/sio_port.h"
#include "comm/core/sio_protocol_component.h"
#include "machine/core/mach_com_rec.h"

namespace nv {

class TDncHost {
public:
    virtual ~TDncHost() = default;
    virtual void ShowError(const std::string& text) = 0;    // a message box the user closes
    virtual void ShowInfo(const std::string& text) = 0;
    virtual void LogActivity(const std::string& text) = 0;  // the activity log
    virtual void Verbose(const std::string& text) {}        // the terminal's verbose trace
    virtual void Status(const std::string& text) {}         // the status line
    virtual bool StopWaiting() { return false; }            // "Stop Waiting" ticked
    virtual void ShowLine(const std::string& text) {}       // a line on the terminal's screen
    virtual bool Confirm(const std::string& question) { return false; }  // Yes / No
    // The waiting window of the XON and first-character waits.
    virtual void ShowWaiting(const std::string& text) {}
    virtual void HideWaiting() {}
    // The port's timer fired while a transfer runs: the meter's percent (-1
    // when the file length is unknown) and the bytes so far.
    virtual void TransferProgress(int percent, int64_t bytes) {}
    // The terminal's screen takes received characters (on) or leaves them
    // to the transfer or the wait that reads the port (off).
    virtual void SetTerminalActive(bool on) {}
    // The port's status lights: off before the port is opened, on once it is
    // open with the terminal's own trigger handlers in place.
    virtual void StatusLights(bool on) {}
};

// Shared settings the terminal reads, in ticks of 55 ms where they are times.
struct TDncSharedSettings {
    int DtrDelay = 36;  // 2 s
    int ComOpenDelay = 0;
    int ComInSize = 4096;
    int ComOutSize = 4096;
    bool RtsLowForWrite = false;
    bool DncAlert = true;
    std::string CurrentMachine;
};

// The stored values of a record as line settings.
int32_t BaudOfIndex(int index, int32_t unchanged);
// " COM1 7E2 4800".
std::string PortStatusText(int comNumber, int dataBits, TParity parity, int stopBits, int32_t baud);
// The protocol's translation of a CR/LF setting code (0 add CR before,
// 1 add LF after, 2 none, 3 strip); false for another code.
bool TranslationOfCode(int code, TAsciiEOLTranslation& t);
// The protocol type of a PROTOCOL setting (0 ASCII, 1 XMODEM, 2 YMODEM,
// 3 ZMODEM, 4 KERMIT); false for another value.
bool ProtocolOfSetting(int setting, TProtocolType& t);
// Protocols whose receiver takes the file name from the sender.
bool CarriesSenderName(TProtocolType t);
// A file name from outside (a peer's, a program's) as one plain name inside
// a folder: its last part, empty when that is empty, a dot name, too long,
// or holds a separator or a control character.
std::string ConfinedFileName(const std::string& name);

class TDncLink {
public:
    TDncLink(TDncHost& host, TSioComPort& port, TSioProtocol& protocol);
    ~TDncLink();
    TDncLink(const TDncLink&) = delete;
    TDncLink& operator=(const TDncLink&) = delete;

    void SetShared(const TDncSharedSettings& s) { shared_ = s; }
    const TDncSharedSettings& Shared() const { return shared_; }
    void SetCurrentRecord(const MachComRec& r) { current_ = r; }
    const MachComRec& CurrentRecord() const { return current_; }
    // Hubs 1 to 4; an undefined hub has Port -1.
    void SetHubRecord(int hub, const MachComRec& r);

    // Buffers of the port: full at 3/4 of the input size, resume at 1/4.
    void SetBuffers(int in, int out);
    // Closing waits for the output to drain at most the record's XOFF
    // time-out (at least 2 s), then closes and says so when it had to stop.
    void SetPortOpen(bool open);
    bool OpenDncPort(const MachComRec& rec, bool noHub);
    bool SelectHub(int hub, int port);
    std::string PortStatus() const;

    // Sends a start or end string; '/' and three characters give a byte or,
    // when negative, a pause of that many milliseconds. In EIA a character
    // without an EIA code refuses the whole string (nothing is sent, the
    // user is told, naming the setting by its label): false.
    bool SendControlString(const std::string& text, const char* label);
    void ConfigureProtocol(bool sending);
    // Waits for the peer's XON; false when stopped or the port closed.
    // Both waits serve the other machines' remote requests meanwhile (one
    // machine that holds its XON or its tape back holds no other).
    bool WaitForXon();
    // Waits for the first received byte; false when stopped.
    bool WaitForData();
    // In one of the two waits: this line's own requests wait until it ends.
    bool Waiting() const { return waiting_; }

    // Starts sending a file that is already in its tape code. False with the
    // user told when the port cannot be opened or the wait was stopped. A
    // protocol that carries the file's name gives the machine the name of
    // the program sent (the source's name without its folder), not the
    // temporary file's.
    bool StartSend(const std::string& sendFile, const std::string& sourceName);
    // Starts a receive into target. The end comes through OnFinished.
    bool StartReceive(const std::string& target);
    // Remote requests: the port stays open between transfers (the machine
    // keeps talking), no start strings are sent and nothing is reopened.
    void SetRemoteMode(bool on) { remote_ = on; }
    bool RemoteMode() const { return remote_; }
    // Sends a converted body on the open port. A protocol that carries the
    // file's name gives the machine the name asked for (its last part, as
    // StartSend does), not the body file's.
    bool StartRemoteSend(const std::string& bodyFile, const std::string& name);
    // Receives on the open port into a new file of its own (created
    // exclusively beside the target), renamed over the target when whole.
    bool StartRemoteReceive(const std::string& target);
    // Sends chosen files one after another as they are stored (no start or
    // end strings, no conversion), from the last to the first, each on a
    // freshly opened port. Stops at a file that failed or was cancelled;
    // returns the number of files that went out whole.
    int SendFiles(const std::vector<std::string>& files);
    bool Busy() const { return busy_; }
    void Cancel();
    // An embedded terminal closes its port after each transfer; the
    // terminal window of the main window keeps it open.
    void SetEmbedded(bool on) { embedded_ = on; }
    bool Embedded() const { return embedded_; }
    // The meter: percent of the running transfer's file, -1 when none runs
    // or its length is not known.
    int MeterPercent();
    // After a receive that failed or was cancelled: the text of what did
    // arrive (converted like a whole receive), for a window that says it is
    // incomplete. Empty when nothing arrived.
    const std::string& PartialText() const { return partial_; }
    // The last transfer's finish code (0 = success).
    int LastResult() const { return lastResult_; }
    // After a whole receive by a protocol that carries the file's name: the
    // name the sender gave it (confined to a plain name), else empty.
    const std::string& ReceivedName() const { return receivedName_; }
    // The device the record's port stands for (through its hub where it
    // names one), as the port map gives it; empty when it names no port.
    std::string DeviceOf(const MachComRec& rec) const;

    // Called on the user-interface thread when a started transfer ended:
    // the code, and for a receive the target converted to text.
    std::function<void(int code, bool receive, const std::string& target)> OnFinished;

private:
    void Finished(int code);
    // False with the user told when the string has a character the tape
    // code cannot carry.
    bool ControlStringCodable(const std::string& text, const char* label);
    // The protocol set up to receive into part_ (or the staging folder).
    bool PrepareReceive(const std::string& target, bool exclusivePart);
    // The first-character wait (when the settings ask for it), then the
    // receive; false with the prepared file removed when the wait stopped.
    bool BeginReceive(const std::string& target);
    // What the machine settings ask of RTS once a transfer ended.
    void HoldAndDropRts();
    // The received file of a name-carrying protocol, out of its staging
    // folder; empty when none arrived.
    std::string TakeStagedFile();
    // The send file under the program's own name (the last part of
    // sourceName), in a folder of its own in the private temporary folder;
    // the send file itself when that cannot be made or the name is unusable.
    std::string StageSendFile(const std::string& sendFile, const std::string& sourceName);
    void RemoveSendStage();

    TDncHost& host_;
    TSioComPort& port_;
    TSioProtocol& proto_;
    TDncSharedSettings shared_;
    MachComRec current_;
    std::array<MachComRec, 5> hubs_;
    bool busy_ = false;
    bool waiting_ = false;
    bool receiving_ = false;
    bool embedded_ = true;
    bool remote_ = false;
    std::string part_;  // the file a receive lands in
    bool inFiles_ = false;
    int finishCount_ = 0;
    std::string target_;
    int timerHandle_ = 0;
    std::string staging_;  // the folder a name-carrying receive lands in
    std::string sendStage_;  // the reserved name whose ".d" folder holds a send under its own name
    std::string partial_;
    std::string receivedName_;
    bool deviceGone_ = false;  // told once per opening
    int lastResult_ = 0;
};

}  // namespace nv

#pragma once
// One machine's communication and transfer settings, a plain value type.
// Index fields hold the item index of the setup list (-1 = none selected).
#include <cstdint>
#include <string>

namespace nv {

struct MachComRec {
    int32_t Hub = 0;
    int32_t Port = 1;  // port number - 1; -1 none
    int32_t Baud = 5;
    int32_t DataBits = 3;
    int32_t Parity = 2;
    int32_t StopBits = 2;
    int32_t XonXoff = 0;
    int32_t RtsCts = 0;
    int32_t LeaderLength = 0;
    int32_t TapeCode = 0;
    int32_t CrIn = 2;
    int32_t LfIn = 2;
    int32_t CrOut = 2;
    int32_t LfOut = 2;
    int32_t EofTimeout = 20;
    int32_t CharDelay = 0;
    int32_t LineDelay = 0;
    int32_t MultiFileDelay = 0;
    int32_t DropRtsDelay = 0;
    int32_t KeepRtsDelay = 0;
    int32_t XonWaitSend = 0;
    int32_t XonWaitReceive = 0;
    int32_t XoffTimeout = 0;
    int32_t LocalEcho = 1;
    int32_t AutoLf = 1;
    int32_t Protocol = 0;
    int32_t UploadFolderFirst = 1;
    int32_t DownloadFolderFirst = 1;
    int32_t LoadSaveFolderFirst = 1;
    int32_t DeviceType = 0;
    int32_t RemoteSendDelay = 30;
    int32_t RemoteRecvDelay = 30;
    int32_t RemoteDirDelay = 30;
    int32_t RemoteOverwrite = 0;
    int32_t DftAsk = 0;
    int32_t UseDefaultTapeFolder = 0;
    int32_t AnsiCodes = 1;
    std::string RemoteSendStart = "SND";
    std::string RemoteSendEnd = ")";
    std::string RemoteRecvStart = "RCV";
    std::string RemoteRecvEnd = ")";
    std::string RemoteDirStart = "DIR";
    std::string RemoteDirEnd = ")";
    std::string RemotePathStart = "PTH";
    std::string RemotePathEnd = ")";
    std::string RemoteMsgStart = "MSG";
    std::string RemoteMsgEnd = ")";
    std::string SendInit;
    std::string SendStart;
    std::string SendEnd;
    std::string RecvStart;
    std::string RecvEnd;

    bool operator==(const MachComRec&) const = default;
};

// The default record (its values are the record's own defaults, not the
// load defaults of a machine section).
const MachComRec& DefaultMachComRec();
// The record of a hub whose section is not defined: the default with Port -1.
MachComRec UndefinedHubRecord();

}  // namespace nv
